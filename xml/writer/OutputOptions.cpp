/*
 * Holds the order in which xsl:output attributes are merged and the merge itself, which copies
 * only the settings the source has set. It also keeps the elements whose text is written as CDATA,
 * grouped by namespace URI.
 */
#include "xml/writer/OutputOptions.h"

namespace Xslt {

const COutputOptions::CAttribute COutputOptions::kAttributes[9] = {
    {u"method", kMethod | kMethodName},
    {u"version", kVersion},
    {u"encoding", kEncoding},
    {u"omit-xml-declaration", kOmitXmlDeclaration},
    {u"standalone", kStandalone},
    {u"doctype-public", kDoctypePublic},
    {u"doctype-system", kDoctypeSystem},
    {u"indent", kIndent},
    {u"media-type", kMediaType},
};

void COutputOptions::CopySettings(const COutputOptions& other, uint32_t bits) {
  bits &= other.m_isSet;
  if (bits & kMethod) m_method = other.m_method;
  if (bits & kMethodName) m_methodLocalName = other.m_methodLocalName;
  // The loop clears the lowest set bit each round, copying each text setting by its slot. For
  // example, bits kVersion|kEncoding copies slots 2 and 3.
  for (uint32_t texts = bits & kTextBits; texts; texts &= texts - 1) m_texts[Slot(texts)] = other.m_texts[Slot(texts)];
  // Flags outside bits keep their own values, and those inside take other's values.
  m_flags = (m_flags & ~(bits & kFlagBits)) | (other.m_flags & bits & kFlagBits);
  m_isSet |= bits;
}

} // namespace Xslt

namespace XsltPrivate {

void CPrivateOutputOptions::AddCdataSectionElement(Core::StringView namespaceUri, Core::StringView localName) {
  auto it = m_cdataElements.find(namespaceUri);
  // A new namespace gets an empty set first, and a duplicate local name is left as it is.
  if (it == m_cdataElements.end()) it = m_cdataElements.emplace(Core::String(namespaceUri), CNameSet()).first;
  if (it->second.find(localName) == it->second.end()) it->second.emplace(localName);
}

bool CPrivateOutputOptions::IsCdataSectionElement(Core::StringView namespaceUri, Core::StringView localName) const {
  if (m_cdataElements.empty()) return false;
  auto it = m_cdataElements.find(namespaceUri);
  if (it == m_cdataElements.end()) return false;
  return it->second.find(localName) != it->second.end();
}

} // namespace XsltPrivate
