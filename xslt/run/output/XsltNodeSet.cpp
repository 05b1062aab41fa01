/*
 * Implements the union as a merge of the members' iterators. The constructor opens one iterator
 * per member and heaps each member's current node. With After as the heap's ordering, the front of
 * the heap is always the earliest node in document order. Next pops that node, drops the copies of
 * it held by later members, moves the winning member on, and hands the node to the common
 * iterator.
 */
#include "xslt/run/output/XsltNodeSet.h"

#include <algorithm>

namespace XsltPrivate {

bool CUnionNodeSet::MayRaise() {
  for (auto& member : m_members)
    if (member->MayRaise()) return true;
  return false;
}

Core::XInterface<Xpath::CIterator> CUnionNodeSet::CreateIterator() { return Core::Make<CUnionIterator>(this); }

// A new iterator is read at once, so it is taken to stand on its first node; a null node means an
// empty member, which never enters the heap.
CUnionIterator::CUnionIterator(CUnionNodeSet* nodeSet) : CCommonIterator(nodeSet), m_dataSet(nodeSet->GetDataSet()) {
  int32_t count = nodeSet->GetMemberCount();
  m_iterators.reserve(static_cast<size_t>(count));
  m_heap.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    m_iterators.push_back(nodeSet->GetMember(i)->CreateIterator());
    Dom::XNode node = m_iterators.back()->GetNode();
    if (node) m_heap.push_back(CHead{std::move(node), i});
  }
  std::make_heap(m_heap.begin(), m_heap.end(), [this](const CHead& a, const CHead& b) { return After(a, b); });
  // Moves the iterator onto the first merged node.
  Next();
}

bool CUnionIterator::After(const CHead& a, const CHead& b) const {
  int32_t order = m_dataSet->CompareDocumentOrder(a.node, b.node);
  if (order != 0) return order > 0;
  // Equal nodes leave the heap in the order members were added: if members 0 and 2 both hold N,
  // member 0's N pops first.
  return a.member > b.member;
}

void CUnionIterator::Refill(int32_t member) {
  Xpath::CIterator* it = m_iterators[static_cast<size_t>(member)].Get();
  it->Next();
  Dom::XNode node = it->GetNode();
  // An exhausted member stays out of the heap.
  if (!node) return;
  m_heap.push_back(CHead{std::move(node), member});
  std::push_heap(m_heap.begin(), m_heap.end(), [this](const CHead& a, const CHead& b) { return After(a, b); });
}

void CUnionIterator::Next() {
  auto after = [this](const CHead& a, const CHead& b) { return After(a, b); };
  if (m_heap.empty()) {
    // A null node ends the iteration.
    Advance(Dom::XNode());
    return;
  }
  std::pop_heap(m_heap.begin(), m_heap.end(), after);
  CHead best = std::move(m_heap.back());
  m_heap.pop_back();
  // The same node from later members is dropped.
  while (!m_heap.empty() && m_dataSet->CompareDocumentOrder(m_heap.front().node, best.node) == 0) {
    std::pop_heap(m_heap.begin(), m_heap.end(), after);
    int32_t member = m_heap.back().member;
    m_heap.pop_back();
    Refill(member);
  }
  Refill(best.member);
  Advance(std::move(best.node));
}

} // namespace XsltPrivate

