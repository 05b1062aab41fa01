/*
 * Answers compile-time questions about XSLT's own XPath functions by comparing against fixed
 * names; it keeps no state, so its calls need no order.
 */
#include "xslt/base/XsltFunctionNames.h"

namespace XsltPrivate {

namespace {

// IsXsltFunctionName searches these in turn, so their order has no effect.
constexpr Core::StringView kNames[] = {
    u"document",      u"key",           u"format-number",     u"current",           u"unparsed-entity-uri",
    u"generate-id",   u"system-property", u"element-available", u"function-available",
};

} // namespace

bool IsXsltFunctionName(Core::StringView localName) {
  for (Core::StringView name : kNames)
    if (name == localName) return true;
  return false;
}

Xpath::CFunctionLibrary::EFixedCall XsltFixedCall(Core::StringView namespaceUri, Core::StringView localName) {
  // Only current() with an empty namespace is fixed; a current in some namespace stays Varying.
  return namespaceUri.empty() && localName == u"current" ? Xpath::CFunctionLibrary::FixedNodeSet
                                                         : Xpath::CFunctionLibrary::Varying;
}

bool XsltNamesNode(Core::StringView namespaceUri, Core::StringView localName) {
  return namespaceUri.empty() && localName == u"generate-id";
}

} // namespace XsltPrivate
