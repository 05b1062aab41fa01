/*
 * Stores top-level parameters as an ordered list of name and value items, each in qualified or
 * expanded form with the other name fields left empty.
 */
#include "xslt/run/context/ExternalParamList.h"

namespace Xslt {

void CExternalParamList::Add(Core::StringView qualifiedName, Xpath::CValue* value) {
  // The item holds the value through an interface holder until Clear or destruction.
  m_items.push_back(CParamItem{Core::String(qualifiedName), {}, {}, Core::XInterface<Xpath::CValue>(value)});
}

void CExternalParamList::Add(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value) {
  m_items.push_back(CParamItem{{}, Core::String(namespaceUri), Core::String(localName),
                               Core::XInterface<Xpath::CValue>(value)});
}

// Items go newest first, so values are released in the reverse of the order they were added.
void CExternalParamList::Clear() {
  while (!m_items.empty()) m_items.pop_back();
}

void CExternalParamList::GetItem(int32_t index, Core::String& qualifiedName, Core::String& namespaceUri,
                                 Core::String& localName, Xpath::CValue*& value) const {
  // No range check: index must lie in 0 to GetCount() - 1.
  const CParamItem& item = m_items[size_t(index)];
  qualifiedName = item.qualifiedName;
  namespaceUri = item.namespaceUri;
  localName = item.localName;
  value = item.value.Get();
}

} // namespace Xslt
