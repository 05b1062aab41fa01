/*
 * Caches, for each key-rule group and document, a map from each node to the sorted, deduplicated
 * template-rule entries it may match, built from the data set's key node-sets. Find works out the
 * node's document and reuses the last set when the rules and the document repeat; otherwise it
 * gets a set from Make. Make first removes sets whose documents the data set no longer has.
 */
#include "xslt/run/data/KeyRuleSets.h"

#include <algorithm>

#include "xslt/run/data/DataSet.h"

namespace XsltPrivate {

const CTemplateIndex::CList* CKeyRuleSets::Find(const CTemplateIndex::CKeyRules& rules, const Dom::CNode* node,
                                                Xslt::CDataSet& dataSet) {
  // The document key() reads for the node.
  const Dom::CNode* root = node->GetNodeType() == Dom::DOCUMENT_NODE ? node : node->GetOwnerDocument().Get();
  // A node with no owner document gets every rule as a candidate.
  if (!root) return &rules.all;
  CSet* set = m_last;
  if (!set || m_lastRules != &rules || m_lastDocument != root) {
    Dom::XNode document(const_cast<Dom::CNode*>(root));
    // A document without tables: every rule may match.
    if (!dataSet.HasDocument(document)) return &rules.all;
    set = &Make(rules, document, dataSet);
    m_lastRules = &rules;
    m_lastDocument = root;
    m_last = set;
  }
  auto found = set->byNode.find(node);
  return found == set->byNode.end() ? nullptr : &found->second;
}

CKeyRuleSets::CSet& CKeyRuleSets::Make(const CTemplateIndex::CKeyRules& rules, const Dom::XNode& document,
                                       Xslt::CDataSet& dataSet) {
  if (m_sets.size() >= m_nextCheck) {
    // m_last may point into an erased set, so it is reset. With 40 sets surviving, the next check
    // comes at 80; with 6 surviving, it stays at 16.
    std::erase_if(m_sets, [&](const auto& entry) { return !dataSet.HasDocument(entry.second.document); });
    m_last = nullptr;
    m_nextCheck = std::max<size_t>(16, 2 * m_sets.size());
  }
  auto [it, added] = m_sets.try_emplace({&rules, document.Get()});
  CSet& set = it->second;
  // A set already made is returned without being rebuilt.
  if (!added) return set;
  set.document = document;
  for (const auto& [value, entries] : rules.values) {
    Core::XInterface<Xpath::CNodeSet> nodes = dataSet.GetKeyNodes(document, rules.namespaceUri, rules.localName, value);
    for (auto i = nodes->CreateIterator(); Dom::XNode node = i->GetNode(); i->Next()) {
      CTemplateIndex::CList& list = set.byNode[node.Get()];
      list.insert(list.end(), entries.begin(), entries.end());
    }
  }
  for (auto& [node, list] : set.byNode) {
    // A node found under several values can gather the same entry more than once, so each list is
    // sorted and deduplicated.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return set;
}

} // namespace XsltPrivate
