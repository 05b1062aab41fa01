/*
 * Keeps named templates and namespace aliases in order of addition. Each table pairs a vector of
 * values with an index from expanded name to the position where that name was first added. A
 * position below the table's import boundary belongs to a module added earlier, and that is how a
 * lookup limited to this module passes over it.
 */
#include "xslt/plan/NamedTables.h"

#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Template.h"

namespace XsltPrivate {

size_t CExpandedNameIndex::CHash::operator()(const CNameView& name) const {
  Core::CKeyedHasher hasher(Core::ProcessHashKey());
  hasher.Add(name.localName);
  // The length keeps the boundary between the two names.
  hasher.AddNumber(name.localName.size());
  // Example: local name "ab" with namespace "c", and local name "a" with namespace "bc", feed the
  // same characters in turn; the length added between them keeps their hashes apart.
  hasher.Add(name.namespaceUri);
  return size_t(hasher.Finish());
}

int32_t CExpandedNameIndex::Find(Core::StringView namespaceUri, Core::StringView localName) const {
  auto it = m_positions.find(CNameView{namespaceUri, localName});
  return it == m_positions.end() ? -1 : it->second;
}

void CExpandedNameIndex::Add(Core::StringView namespaceUri, Core::StringView localName, int32_t position) {
  // The lookup uses views first, so a name already present costs no string copies.
  if (m_positions.find(CNameView{namespaceUri, localName}) != m_positions.end()) return;
  m_positions.emplace(CNameKey{Core::String(namespaceUri), Core::String(localName)}, position);
}

void CNamedTemplateTable::Add(CTemplate* rule) {
  CExpandedName* name = rule->GetName();
  m_index.Add(name->NamespaceUri(), name->LocalName(), int32_t(m_templates.size()));
  m_templates.emplace_back(rule);
}

CTemplate* CNamedTemplateTable::Find(Core::StringView namespaceUri, Core::StringView localName,
                                     bool thisModuleOnly) const {
  int32_t i = m_index.Find(namespaceUri, localName);
  // Example: three templates of the principal module take positions 0 to 2, and the boundary moves
  // to 3 as an import begins; a name found at position 1 then answers null when thisModuleOnly is
  // set.
  if (i < 0 || (thisModuleOnly && i < m_importBoundary)) return nullptr;
  return m_templates[size_t(i)].Get();
}

void CNamespaceAliasTable::Add(Core::StringView stylesheetUri, Core::StringView resultUri) {
  // Aliases are keyed by the stylesheet URI alone, with an empty local name.
  m_index.Add(stylesheetUri, u"", int32_t(m_results.size()));
  m_results.emplace_back(resultUri);
}

bool CNamespaceAliasTable::Lookup(Core::StringView stylesheetUri, Core::String& resultUri,
                                  bool thisModuleOnly) const {
  // Asked for every literal result element and attribute run: most
  // stylesheets alias nothing, and the index would hash the URI first.
  if (m_results.empty()) return false;
  int32_t i = m_index.Find(stylesheetUri, u"");
  if (i < 0 || (thisModuleOnly && i < m_importBoundary)) return false;
  resultUri = m_results[size_t(i)];
  return true;
}

} // namespace XsltPrivate
