#include "xslt/run/data/KeyTable.h"

#include <algorithm>
#include <new>

#include "core/KeyedHash.h"
#include "xpath/CommonNodeSet.h"

namespace XsltPrivate {

namespace {

// Namespace nodes are made anew for each walk: a node is named by its place
// in document order and whether it is a namespace node, as its id names it.
bool SameNode(const Dom::CNode* a, const Dom::CNode* b) {
  return a == b || (Dom::CompareDocumentOrder(a, b) == 0 && a->GetNodeType() == b->GetNodeType());
}

class CKeyNodeSet final : public Xpath::CCommonNodeSet {
public:
  CKeyNodeSet(CKeyTable* table, CKeyNodes nodes) : m_table(table), m_nodes(nodes) { m_count = nodes.count; }

  int32_t GetCount() override { return m_nodes.count; }
  Dom::XNode GetFirstNode() override { return m_nodes.empty() ? Dom::XNode() : Dom::XNode(m_nodes.nodes[0]); }
  bool MayRaise() override { return false; }
  bool HasNodes() override { return !m_nodes.empty(); }
  bool IsAtHand() override { return true; }
  void VisitUnordered(Xpath::CNodeVisitor& visitor) override {
    for (const Dom::CNode* node : m_nodes)
      if (!visitor.Visit(node)) return;
  }
  Core::XInterface<Xpath::CIterator> CreateIterator() override;

  const CKeyNodes& Nodes() const { return m_nodes; }

private:
  Core::XInterface<CKeyTable> m_table;  // keeps the array
  CKeyNodes m_nodes;
};

class CKeyIterator final : public Xpath::CCommonIterator {
public:
  explicit CKeyIterator(CKeyNodeSet* nodeSet) : CCommonIterator(nodeSet), m_at(nodeSet->Nodes().begin()),
                                                 m_end(nodeSet->Nodes().end()) {
    Next();
  }
  void Next() override { Advance(m_at != m_end ? Dom::XNode(*m_at++) : Dom::XNode()); }

private:
  Dom::CNode* const* m_at;
  Dom::CNode* const* m_end;
};

Core::XInterface<Xpath::CIterator> CKeyNodeSet::CreateIterator() { return new CKeyIterator(this); }

} // namespace

Core::XInterface<Xpath::CNodeSet> MakeKeyNodeSet(CKeyTable* table, CKeyNodes nodes) {
  return new CKeyNodeSet(table, nodes);
}

bool CKeyNodes::Contains(const Dom::CNode* node) const {
  if (!node || count == 0) return false;
  Dom::CNode* const* at = std::lower_bound(
      begin(), end(), node, [](const Dom::CNode* a, const Dom::CNode* b) { return Dom::CompareDocumentOrder(a, b) < 0; });
  // A namespace node and its element share a place: look at both.
  for (; at != end() && Dom::CompareDocumentOrder(*at, node) == 0; ++at)
    if (SameNode(*at, node)) return true;
  return false;
}

void CKeyTable::StartNode(Dom::CNode* node) {
  m_node = node;
  m_nodeStart = m_valueOf.size();
  if (++m_nodeNumber == 0) throw std::bad_alloc();
}

void CKeyTable::AddValue(Core::StringView value) {
  uint32_t hash = uint32_t(Core::KeyedHash(value));
  int32_t slot = FindSlot(value, hash);
  uint32_t index;
  if (m_buckets.empty() || m_buckets[size_t(slot)] == 0) {
    // Offsets are 32 bits wide: past that much text the table would be
    // far beyond any memory the run may have.
    if (m_text.size() + value.size() >= UINT32_MAX || m_values.size() >= UINT32_MAX - 1) throw std::bad_alloc();
    index = uint32_t(m_values.size());
    m_values.push_back(CValue{uint32_t(m_text.size()), hash, 0});
    m_lastNodeOf.push_back(m_nodeNumber);
    m_text.insert(m_text.end(), value.begin(), value.end());
    if ((m_values.size() + 1) * 4 > m_buckets.size() * 3) {
      Grow();
    } else {
      m_buckets[size_t(slot)] = index + 1;
    }
  } else {
    index = m_buckets[size_t(slot)] - 1;
    // A value the node has twice gives one entry.
    if (m_lastNodeOf[index] == m_nodeNumber) return;
    m_lastNodeOf[index] = m_nodeNumber;
  }
  if (m_nodes.size() >= UINT32_MAX) throw std::bad_alloc();
  // Values are numbered as they first come: while every entry's value is
  // the last one's or a newer one, the nodes lie grouped already.
  if (!m_valueOf.empty() && index < m_valueOf.back()) m_grouped = false;
  m_nodes.push_back(m_node);
  m_valueOf.push_back(index);
  ++m_values[index].first;
}

void CKeyTable::Finish() {
  // Each value's nodes end to end, in the order they came: document order.
  uint32_t start = 0;
  for (CValue& value : m_values) {
    uint32_t count = value.first;
    value.first = start;
    start += count;
  }
  if (!m_grouped) {
    std::vector<Dom::CNode*> nodes(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i) nodes[m_values[m_valueOf[i]].first++] = m_nodes[i];
    // Each start went up by its count: it is now where the next one starts.
    for (size_t i = m_values.size(); i-- > 0;) m_values[i].first = i == 0 ? 0 : m_values[i - 1].first;
    m_nodes.swap(nodes);
  }
  // The arrays keep their spare room: never written, it takes no pages, and
  // a copy to trim it would.
  std::vector<uint32_t>().swap(m_valueOf);
  std::vector<uint32_t>().swap(m_lastNodeOf);
  m_node = nullptr;
}

CKeyNodes CKeyTable::Find(Core::StringView value) const {
  if (m_buckets.empty()) return {};
  uint32_t at = m_buckets[size_t(FindSlot(value, uint32_t(Core::KeyedHash(value))))];
  if (at == 0) return {};
  uint32_t first = m_values[at - 1].first;
  uint32_t end = at < m_values.size() ? m_values[at].first : uint32_t(m_nodes.size());
  return CKeyNodes{m_nodes.data() + first, int32_t(end - first)};
}

Core::StringView CKeyTable::TextOf(uint32_t index) const {
  uint32_t start = m_values[index].textStart;
  uint32_t end = index + 1 < m_values.size() ? m_values[index + 1].textStart : uint32_t(m_text.size());
  return Core::StringView(m_text.data() + start, end - start);
}

size_t CKeyTable::GetMemoryBytes() const {
  return sizeof(*this) + m_text.capacity() * sizeof(char16_t) + m_values.capacity() * sizeof(CValue) +
         m_buckets.capacity() * sizeof(uint32_t) + m_nodes.capacity() * sizeof(Dom::CNode*) +
         m_held.capacity() * sizeof(Dom::XNode);
}

// The bucket of the value, or the empty bucket where it would go.
int32_t CKeyTable::FindSlot(Core::StringView value, uint32_t hash) const {
  if (m_buckets.empty()) return 0;
  uint32_t mask = uint32_t(m_buckets.size()) - 1;
  for (uint32_t k = hash & mask;; k = (k + 1) & mask) {
    uint32_t at = m_buckets[k];
    if (at == 0) return int32_t(k);
    if (m_values[at - 1].hash == hash && TextOf(at - 1) == value) return int32_t(k);
  }
}

// Twice the buckets, every value placed anew (the last one added included).
void CKeyTable::Grow() {
  size_t size = m_buckets.empty() ? 16 : m_buckets.size() * 2;
  m_buckets.assign(size, 0);
  uint32_t mask = uint32_t(size) - 1;
  for (uint32_t i = 0; i < m_values.size(); ++i) {
    uint32_t k = m_values[i].hash & mask;
    while (m_buckets[k] != 0) k = (k + 1) & mask;
    m_buckets[k] = i + 1;
  }
}

} // namespace XsltPrivate
