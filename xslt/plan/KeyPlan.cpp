/*
 * For each key name, gathers its declarations and what their match patterns allow. CKeyPlans gives
 * each expanded name one CKeyPlan, made when the name is first met. Every declaration added to it
 * folds its node types, local names and plainness into the plan through AddFacts, and MayHaveName
 * then reads the result.
 */
#include "xslt/plan/KeyPlan.h"

#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Key.h"

namespace XsltPrivate {

namespace {

// Up to this many names a key's names are compared one by one.
constexpr size_t kNamesScanned = 8;

} // namespace

void CKeyPlan::Add(CKey& declaration) {
  m_declarations.push_back(&declaration);
  uint32_t types = 0;
  std::vector<Core::String> names;
  bool named = true;
  CPattern* match = declaration.GetMatch();
  // A declaration without a match pattern adds no types and no names, so it turns the plan to any
  // name.
  for (int32_t i = 0, n = match ? match->GetCount() : 0; i < n; ++i) {
    CLocationPathPattern* alternative = match->GetAt(i);
    types |= alternative->GetNodeTypes();
    Core::String name = alternative->GetLocalName();
    // A single alternative without a local name, such as node(), lets the declaration give values
    // to any name, so the names gathered so far are dropped below.
    named = named && !name.empty();
    if (named) names.push_back(std::move(name));
  }
  if (!named) names.clear();
  // One declaration that is not plain makes the whole name not plain.
  AddFacts(types, names, declaration.IsPlain());
}

void CKeyPlan::AddFacts(uint32_t nodeTypes, const std::vector<Core::String>& localNames, bool plain) {
  m_nodeTypes |= nodeTypes;
  m_plain = m_plain && plain;
  // Once any name may do, names are no longer kept.
  if (m_anyName) return;
  if (localNames.empty()) {
    m_anyName = true;
    m_names.clear();
    m_nameSet.clear();
    return;
  }
  for (const Core::String& name : localNames) {
    // Names already known are skipped, so each is kept once. At the ninth name, the eight before
    // it go into the set together with it; each later name goes in alone, and from then on
    // MayHaveName reads only the set.
    if (MayHaveName(name)) continue;
    m_names.push_back(name);
    if (m_names.size() == kNamesScanned + 1) m_nameSet.insert(m_names.begin(), m_names.end());
    else if (m_names.size() > kNamesScanned + 1) m_nameSet.insert(m_names.back());
  }
}

bool CKeyPlan::MayHaveName(Core::StringView localName) const {
  if (m_anyName) return true;
  if (!m_nameSet.empty()) return m_nameSet.find(localName) != m_nameSet.end();
  for (const Core::String& known : m_names)
    if (known == localName) return true;
  return false;
}

void CKeyPlans::Add(CKey& declaration) {
  CExpandedName* name = declaration.GetName();
  AddName(name->NamespaceUri(), name->LocalName()).Add(declaration);
}

CKeyPlan& CKeyPlans::AddName(Core::StringView namespaceUri, Core::StringView localName) {
  int32_t known = FindPosition(namespaceUri, localName);
  if (known >= 0) return m_plans[size_t(known)];
  m_byName[Core::String(localName)].push_back(m_plans.size());
  return m_plans.emplace_back(namespaceUri, localName);
}

int32_t CKeyPlans::FindPosition(Core::StringView namespaceUri, Core::StringView localName) const {
  auto named = m_byName.find(localName);
  if (named == m_byName.end()) return -1;
  // Several namespaces may share a local name; the few positions listed under it are scanned to
  // tell them apart.
  for (size_t k : named->second)
    if (m_plans[k].GetNamespaceUri() == namespaceUri) return int32_t(k);
  return -1;
}

const CKeyPlan* CKeyPlans::Find(Core::StringView namespaceUri, Core::StringView localName) const {
  int32_t k = FindPosition(namespaceUri, localName);
  return k < 0 ? nullptr : &m_plans[size_t(k)];
}

} // namespace XsltPrivate
