#pragma once
// The nodes of one document by their value under one key name (or by ID): a
// hash table from each value to its nodes in document order. It is filled
// by one walk that adds each node's values as the node comes, so the lists
// are in document order without any sorting; Finish then lays the lists end
// to end in one array. The hash is keyed by the process's random key, so no
// document can choose values that share a chain.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/NodeSet.h"

namespace XsltPrivate {

// The nodes of one value, read in place: valid while the table lives.
struct CKeyNodes {
  Dom::CNode* const* nodes = nullptr;
  int32_t count = 0;

  Dom::CNode* const* begin() const { return nodes; }
  Dom::CNode* const* end() const { return nodes + count; }
  bool empty() const { return count == 0; }
  // Whether node is one of them: a search by document order.
  bool Contains(const Dom::CNode* node) const;
};

class CKeyTable : public Core::CInterface {
public:
  explicit CKeyTable(const Dom::XNode& document) : m_document(document) {}

  // Filling, in document order: StartNode, then each of the node's values
  // (a value it has twice counts once); Finish when the walk is over.
  void StartNode(Dom::CNode* node);
  void AddValue(Core::StringView value);
  void Finish();

  CKeyNodes Find(Core::StringView value) const;
  // Holds a node the document does not keep by itself (a namespace node
  // made for the walk) as long as the table.
  void Hold(Dom::XNode node) { m_held.push_back(std::move(node)); }
  // Whether the node last started has a value.
  bool HasEntries() const { return m_nodeStart < m_valueOf.size(); }

  int32_t GetValueCount() const { return int32_t(m_values.size()); }
  int32_t GetEntryCount() const { return int32_t(m_nodes.size()); }
  // The bytes the finished table holds, its arrays' spare room included.
  size_t GetMemoryBytes() const;

private:
  // The values lie end to end in m_text and their nodes end to end in
  // m_nodes, in the same order: where one ends the next begins.
  struct CValue {
    uint32_t textStart;
    uint32_t hash;
    uint32_t first;  // while filling: how many nodes; then the first in m_nodes
  };

  Core::StringView TextOf(uint32_t index) const;
  int32_t FindSlot(Core::StringView value, uint32_t hash) const;
  void Grow();

  Dom::XNode m_document;  // keeps the nodes alive
  std::vector<char16_t> m_text;
  std::vector<CValue> m_values;
  std::vector<uint32_t> m_buckets;  // value index + 1; 0 is empty
  std::vector<Dom::CNode*> m_nodes;
  std::vector<Dom::XNode> m_held;
  // While filling: the value of each entry of m_nodes, where the node
  // being added began, and for each value the number of the last node that
  // had it (nodes are numbered from 1 as they start), so that a node with
  // many values finds one it had already without reading them all.
  std::vector<uint32_t> m_valueOf;
  std::vector<uint32_t> m_lastNodeOf;
  size_t m_nodeStart = 0;
  uint32_t m_nodeNumber = 0;
  Dom::CNode* m_node = nullptr;
  bool m_grouped = true;
};

// The nodes as a node set over the table's array: nothing is copied, and
// count and first node are at hand.
Core::XInterface<Xpath::CNodeSet> MakeKeyNodeSet(CKeyTable* table, CKeyNodes nodes);

} // namespace XsltPrivate
