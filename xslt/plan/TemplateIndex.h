#pragma once
// The template rules of one module grouped by what their match patterns can
// match: by mode, then by node type and, for elements and attributes, by the
// hash of the local name. Dispatch asks for the candidates of one node and
// looks at no other rule; candidates come in template order, each once.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/stylesheet/patterns/Pattern.h"

namespace XsltPrivate {

class CExpandedName;
class CTemplate;

class CTemplateIndex {
public:
  void Build(const Core::XArray<Core::XInterface<CTemplate>>& templates);

  // Calls visit(i) for the index i of every template (in the array given to
  // Build) that may match the node in the mode (null: the default mode).
  template <class F>
  void ForEachCandidate(const CExpandedName* mode, const Dom::CNode* node, F&& visit) const;

  // What the module's rules make of a node in a mode: none can match it;
  // one rule is the only candidate and matches every node of its kind (its
  // index in rule); or the candidates must be tried.
  enum ECandidacy { NoCandidate, OneForAll, SomeCandidates };
  ECandidacy Candidacy(const CExpandedName* mode, const Dom::CNode* node, int32_t& rule) const;

private:
  static constexpr int32_t TypeCount = Dom::NAMESPACE_NODE + 1;
  using CBucket = std::vector<int32_t>;
  struct CNamedRule {
    int32_t rule;
    Core::String localName;
  };
  struct CModeGroup {
    // Templates whose alternatives may match a node of the type, whatever its name.
    CBucket byType[TypeCount];
    // Elements and attributes: by the hash of the one local name an alternative requires.
    std::unordered_map<int32_t, CBucket> elementsByName;
    std::unordered_map<int32_t, CBucket> attributesByName;
    // Bit (hash % 64) of every name hash of the two maps: a name whose bit
    // is clear has no bucket, without a look-up.
    uint64_t elementNameBits = 0;
    uint64_t attributeNameBits = 0;
    // The one template of byType[type] when it matches every node of the
    // type that has a parent; -1 otherwise.
    int32_t allOfType[TypeCount];
    // By name hash, where no rule tests elements (attributes) by kind: the
    // one template of the name bucket when it matches every element
    // (attribute) of one local name in no namespace that has a parent.
    std::unordered_map<int32_t, CNamedRule> elementRuleByName;
    std::unordered_map<int32_t, CNamedRule> attributeRuleByName;
  };
  // Modes are looked up by views, without copying the names.
  struct CModeKey {
    Core::String namespaceUri;
    Core::String localName;
  };
  struct CModeView {
    Core::StringView namespaceUri;
    Core::StringView localName;
  };
  struct CModeLess {
    using is_transparent = void;
    static CModeView View(const CModeKey& k) { return {k.namespaceUri, k.localName}; }
    static CModeView View(const CModeView& v) { return v; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      CModeView x = View(a), y = View(b);
      return x.namespaceUri != y.namespaceUri ? x.namespaceUri < y.namespaceUri : x.localName < y.localName;
    }
  };

  const CModeGroup* FindGroup(const CExpandedName* mode) const;
  // The candidacy of an element or attribute whose name hash has a bucket.
  static ECandidacy NamedCandidacy(const CModeGroup& group, const Dom::CNode* node, int32_t hash, int32_t& rule);
  static void FindRulesByName(const std::unordered_map<int32_t, CBucket>& names, int32_t axis,
                              const Core::XArray<Core::XInterface<CTemplate>>& templates,
                              std::unordered_map<int32_t, CNamedRule>& found);
  static void Add(CBucket& bucket, int32_t index);
  static void AddAlternative(CModeGroup& group, const CLocationPathPattern& alternative, int32_t index);
  static void FindRulesForAll(CModeGroup& group, const Core::XArray<Core::XInterface<CTemplate>>& templates);

  CModeGroup m_defaultMode;
  std::map<CModeKey, CModeGroup, CModeLess> m_modes;
};

// ---- inline definitions -------------------------------------------------

inline CTemplateIndex::ECandidacy CTemplateIndex::Candidacy(const CExpandedName* mode, const Dom::CNode* node,
                                                            int32_t& rule) const {
  const CModeGroup* group = FindGroup(mode);
  int32_t type = node->GetNodeType();
  if (!group || type < 0 || type >= TypeCount) return NoCandidate;
  const std::unordered_map<int32_t, CBucket>* names =
      type == Dom::ELEMENT_NODE ? &group->elementsByName
                                : (type == Dom::ATTRIBUTE_NODE ? &group->attributesByName : nullptr);
  if (names && !names->empty()) {
    const int32_t hash = HashLocalName(node->LocalNameView());
    const uint64_t bits = type == Dom::ELEMENT_NODE ? group->elementNameBits : group->attributeNameBits;
    if ((bits >> (hash & 63)) & 1 && names->count(hash)) return NamedCandidacy(*group, node, hash, rule);
  }
  if (group->byType[type].empty()) return NoCandidate;
  rule = group->allOfType[type];
  return rule >= 0 && node->Parent() ? OneForAll : SomeCandidates;
}

inline CTemplateIndex::ECandidacy CTemplateIndex::NamedCandidacy(const CModeGroup& group, const Dom::CNode* node,
                                                                 int32_t hash, int32_t& rule) {
  const auto& named = node->GetNodeType() == Dom::ELEMENT_NODE ? group.elementRuleByName : group.attributeRuleByName;
  if (named.empty()) return SomeCandidates;
  auto it = named.find(hash);
  if (it == named.end() || !node->Parent() || !node->NamespaceUriView().empty() ||
      node->LocalNameView() != it->second.localName)
    return SomeCandidates;
  rule = it->second.rule;
  return OneForAll;
}

template <class F>
void CTemplateIndex::ForEachCandidate(const CExpandedName* mode, const Dom::CNode* node, F&& visit) const {
  const CModeGroup* group = FindGroup(mode);
  int32_t type = node->GetNodeType();
  if (!group || type < 0 || type >= TypeCount) return;
  const CBucket& any = group->byType[type];
  const CBucket* named = nullptr;
  const std::unordered_map<int32_t, CBucket>* names =
      type == Dom::ELEMENT_NODE ? &group->elementsByName
                                : (type == Dom::ATTRIBUTE_NODE ? &group->attributesByName : nullptr);
  if (names && !names->empty()) {
    auto it = names->find(HashLocalName(node->LocalNameView()));
    if (it != names->end()) named = &it->second;
  }
  if (!named) {
    for (int32_t i : any) visit(i);
    return;
  }
  // Both lists ascend; a template in both comes once.
  size_t a = 0, b = 0;
  while (a < any.size() || b < named->size()) {
    int32_t next;
    if (b == named->size() || (a < any.size() && any[a] <= (*named)[b])) {
      next = any[a++];
      if (b < named->size() && (*named)[b] == next) ++b;
    } else {
      next = (*named)[b++];
    }
    visit(next);
  }
}

} // namespace XsltPrivate
