/*
 * Exposes a sorted array as a node set whose iterator walks the array's index in sorted order,
 * counting positions from 1.
 */
#include "xslt/run/instructions/SortedNodeSet.h"

namespace XsltPrivate {

CSortedNodeSet::~CSortedNodeSet() {
  if (auto* basic = dynamic_cast<CBasicSortedArray*>(m_array.Get())) basic->Clear();
}

Dom::XNode CSortedNodeSet::GetFirstNode() { return m_array->CreateIndex()->GetNode(); }

Core::XInterface<Xpath::CIterator> CSortedNodeSet::CreateIterator() {
  return Core::XInterface<Xpath::CIterator>(new CSortedIterator(this));
}

CSortedIterator::CSortedIterator(CSortedNodeSet* nodeSet)
    : m_nodeSet(nodeSet), m_cursor(nodeSet->GetArray()->CreateIndex()) {
  m_node = m_cursor->GetNode();
  // An empty array gives no node and position 0.
  m_position = m_node ? 1 : 0;
}

void CSortedIterator::Next() {
  // Past the end, the iterator stays there with position 0.
  if (!m_node) return;
  m_cursor->Next();
  m_node = m_cursor->GetNode();
  m_position = m_node ? m_position + 1 : 0;
}

} // namespace XsltPrivate
