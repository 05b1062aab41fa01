#pragma once
// Children of one parent found by the value of one attribute, for a child
// step whose first predicate is @name = value with a text operand. Tables
// of entries looked up over and over (a stylesheet's localised strings,
// l:locale[@lang = $lang]/l:text[@key = $key]) are then not walked node by
// node at every lookup. A step keeps the indexes of the few parents it
// met last; a parent is indexed at its second lookup, so that a parent
// met once costs no more than its walk.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"

namespace XpathPrivate {

class CChildIndexCache {
public:
  CChildIndexCache();
  ~CChildIndexCache();

  // The children of parent that pass test and whose attribute of
  // attributeTest (a name without prefix) has the value text, as a node set
  // in document order; null when parent is not indexed yet and is to be
  // walked.
  Core::XInterface<Xpath::CNodeSet> Find(Xpath::CContext* context, const Dom::CNode* parent,
                                         const Xpath::CNodeTest* test, const Xpath::CNodeTest* attributeTest,
                                         Core::StringView text);

private:
  struct CIndex;
  struct CEntry {
    Dom::XNode document;  // counted: keeps the parent's address its own
    const Dom::CNode* parent = nullptr;
    const Dom::CNode* lastChild = nullptr;
    int32_t lastAttributeCount = 0;
    int32_t lookups = 0;
    std::unique_ptr<CIndex> index;
  };

  std::array<CEntry, 4> m_entries;
  size_t m_next = 0;
};

} // namespace XpathPrivate
