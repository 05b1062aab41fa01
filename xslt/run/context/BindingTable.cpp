/*
 * Holds every binding in one vector in the order added, with one end index per open level, so each
 * scope is a tail of the vector: opening it records the current end, and dropping it cuts the
 * vector back.
 */
#include "xslt/run/context/BindingTable.h"

namespace XsltPrivate {

CScopedBindingTable::CScopedBindingTable() : m_scopeEnds{0} {}

void CScopedBindingTable::Add(Core::StringView namespaceUri, Core::StringView localName, int32_t value) {
  m_bindings.push_back(CBinding{Core::String(namespaceUri), Core::String(localName), value});
  ++m_scopeEnds[size_t(m_level)];
}

int32_t CScopedBindingTable::PushScope() {
  m_scopeEnds.push_back(int32_t(m_bindings.size()));
  return ++m_level;
}

void CScopedBindingTable::PopScope() {
  if (m_level == 0) return;
  // The end of the level below is where this scope's bindings begin, so cutting there drops only
  // them; for example, ends {2,5} cut back to two bindings.
  m_bindings.resize(size_t(m_scopeEnds[size_t(m_level) - 1]));
  m_scopeEnds.pop_back();
  --m_level;
}

bool CScopedBindingTable::Find(Core::StringView namespaceUri, Core::StringView localName, int32_t& value,
                               bool innermostOnly) const {
  // The search walks down from the newest visible binding, so the first match is the newest. With
  // ends {2,3} and innermostOnly, it looks only at binding 2.
  int32_t lowest = innermostOnly && m_level > 0 ? m_scopeEnds[size_t(m_level) - 1] : 0;
  for (int32_t i = m_scopeEnds[size_t(m_level)]; i-- > lowest;) {
    const CBinding& binding = m_bindings[size_t(i)];
    if (binding.localName == localName && binding.namespaceUri == namespaceUri) {
      value = binding.value;
      return true;
    }
  }
  return false;
}

} // namespace XsltPrivate
