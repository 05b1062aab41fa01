/*
 * Records the child items an extension element's content model allows, in the order they are
 * added, and finds the item for a child's name. The lookup prefers an exact name, then a
 * local-name wildcard in that namespace, then the namespace wildcard.
 */
#include "xslt/base/ExtensionContentType.h"

namespace Xslt {

void CExtensionContentType::AddType(Core::StringView namespaceUri, Core::StringView localName, int32_t block,
                                    bool required, bool single) {
  m_items.push_back({Core::String(namespaceUri), Core::String(localName), block, required, single});
  // When several items use namespace "*", each later one replaces the earlier as the wildcard
  // index.
  if (namespaceUri == u"*") m_wildcard = static_cast<int32_t>(m_items.size()) - 1;
}

int32_t CExtensionContentType::FindType(Core::StringView namespaceUri, Core::StringView localName) const {
  int32_t anyName = -1, anyElement = -1;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const CTypeItem& item = m_items[static_cast<size_t>(i)];
    if (item.namespaceUri == namespaceUri) {
      if (item.localName == localName) return i;
      if (anyName < 0 && item.localName == u"*") anyName = i;
    } else if (anyElement < 0 && item.namespaceUri == u"*") {
      anyElement = i;
    }
  }
  // Items (*,*) then (u,*), asked for (u,x), give 1.
  return anyName >= 0 ? anyName : anyElement;
}

} // namespace Xslt
