/*
 * Counts a common node set once and keeps the count, answers emptiness from the count or from the
 * first node, iterates the one-node and node-array sets, and visits any set by walking its
 * iterator.
 */
#include "xpath/CommonNodeSet.h"

namespace XpathPrivate {

int32_t CCommonNodeSet::GetCount() {
  // m_count is -1 until a first walk counts the set; a subclass may set it when made.
  if (m_count >= 0) return m_count;
  Core::XInterface<Xpath::CIterator> it = CreateIterator();
  int32_t n = 0;
  while (it->GetNode()) {
    it->Next();
    ++n;
  }
  m_count = n;
  return n;
}

Dom::XNode CCommonNodeSet::GetFirstNode() { return CreateIterator()->GetNode(); }

bool CCommonNodeSet::HasNodes() {
  // A set that may raise is walked whole; any other stops at its first node.
  if (m_count >= 0 || MayRaise()) return GetCount() > 0;
  return static_cast<bool>(GetFirstNode());
}

Core::XInterface<Xpath::CIterator> CSingleNodeSet::CreateIterator() { return Core::Make<CSingleIterator>(this); }

CSingleIterator::CSingleIterator(CSingleNodeSet* nodeSet) : CCommonIterator(nodeSet) {
  Advance(nodeSet->GetSingleNode());
}

Core::XInterface<Xpath::CIterator> CArrayNodeSet::CreateIterator() { return Core::Make<CArrayIterator>(this); }

CArrayIterator::CArrayIterator(CArrayNodeSet* nodeSet)
    : CCommonIterator(nodeSet), m_index(nodeSet->GetArray()->CreateIndex()) {
  Advance(m_index->GetNode());
}

void CArrayIterator::Next() {
  // Next at the end leaves the index where it is.
  if (!m_node) return;
  m_index->Next();
  Advance(m_index->GetNode());
}

} // namespace XpathPrivate

void Xpath::CNodeSet::VisitUnordered(CNodeVisitor& visitor) {
  for (Core::XInterface<CIterator> it = CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
    // False from the visitor ends the walk early.
    if (!visitor.Visit(node.Get())) return;
  }
}
