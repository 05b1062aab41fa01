/*
 * Keeps a run's decimal formats in a vector, in order of addition, with an index from expanded
 * name to vector position; the unnamed format is filed, and found, under the pair {"#default",
 * "default"}.
 */
#include "xslt/run/context/TopLevelTables.h"

#include "xslt/stylesheet/DecimalFormat.h"
#include "xslt/stylesheet/ExpandedName.h"

namespace XsltPrivate {

CDecimalFormatTable::CDecimalFormatTable() = default;

CDecimalFormatTable::~CDecimalFormatTable() = default;

CDecimalFormat* CDecimalFormatTable::Lookup(Core::StringView namespaceUri, Core::StringView localName) const {
  // Two empty strings are how a caller asks for the unnamed format, so they are turned into the
  // same pair that Add files it under.
  int32_t i = namespaceUri.empty() && localName.empty() ? m_index.Find(u"#default", u"default")
                                                        : m_index.Find(namespaceUri, localName);
  return i < 0 ? nullptr : m_formats[size_t(i)].Get();
}

void CDecimalFormatTable::Add(CDecimalFormat* format) {
  CExpandedName* name = format->GetName();
  // The position is read before emplace_back, so the index names the slot the format is about to
  // fill; the third format added is filed under 2.
  int32_t position = int32_t(m_formats.size());
  if (name) m_index.Add(name->NamespaceUri(), name->LocalName(), position);
  else m_index.Add(u"#default", u"default", position);
  m_formats.emplace_back(format);
}

} // namespace XsltPrivate
