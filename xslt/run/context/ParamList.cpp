#include "xslt/run/context/ParamList.h"

#include <cassert>

namespace XsltPrivate {

CParamList::~CParamList() {
  if (m_count == 0) return;
  assert(m_stack->size() == m_begin + size_t(m_count));
  // The newest first, as a list of its own would let them go.
  while (m_stack->size() > m_begin) m_stack->pop_back();
}

void CParamList::Add(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value) {
  Core::XInterface<CExpandedName> name(new CExpandedName(Core::String(namespaceUri), Core::String(localName)));
  Add(name.Get(), value);
}

void CParamList::Add(CExpandedName* name, Xpath::CValue* value) {
  if (m_count == 0) m_begin = uint32_t(m_stack->size());
  // A list run inside the evaluation of this one's items ended before it.
  assert(m_stack->size() == m_begin + size_t(m_count));
  m_stack->push_back(CParamItem{Core::XInterface<CExpandedName>(name), Core::XInterface<Xpath::CValue>(value)});
  ++m_count;
}

Xpath::CValue* CParamList::Find(Core::StringView namespaceUri, Core::StringView localName) const {
  if (m_count == 0) return nullptr;
  const CParamItem* item = m_stack->data() + m_begin;
  for (const CParamItem* end = item + m_count; item != end; ++item) {
    if (item->name->Equals(namespaceUri, localName)) return item->value.Get();
  }
  return nullptr;
}

} // namespace XsltPrivate
