#pragma once
// The template rules of one module grouped by what their match patterns can
// match: by mode, then by node type and, for elements and attributes, by the
// hash of the local name; within those, alternatives whose step above the
// last names an element are kept by that name, so that the name of the
// node's parent (or, across "//", of an ancestor) finds them in one look-up.
// Alternatives that are one key() call wait for the run, which finds them
// by the node from the key's table. Each alternative of a rule is a
// candidate of its own, ranked by the
// priority it matches with and then by the rule's place, the later first:
// dispatch tries them in that order and stops once nothing left can rank
// with the best match.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/patterns/Pattern.h"

namespace XsltPrivate {

class CTemplate;

class CTemplateIndex {
public:
  // Once, on a new index.
  void Build(const Core::XArray<Core::XInterface<CTemplate>>& templates);

  // One alternative of a rule: the rule's index (in the array given to
  // Build) and the priority the rule matches with through it.
  struct CEntry {
    int32_t rule;
    const CLocationPathPattern* alternative;
    double priority;
  };

  // Entry positions in rank order, ascending.
  using CList = std::vector<int32_t>;
  // The alternatives of one mode that are one key() call of one key, whose
  // name was resolved when the stylesheet was compiled.
  struct CKeyRules {
    Core::String namespaceUri;
    Core::String localName;
    // Each value the calls name, with the entries that name it.
    std::vector<std::pair<Core::String, CList>> values;
    CList all;
  };

  class CLookUp;

  // Calls visit(entry) for every alternative that may match the node in the
  // mode (null: the default mode), each once, in rank order: falling
  // priority, then falling rule index. A false result of visit stops. The
  // run answers what the plan cannot: run.Keys(key rules) gives the entries
  // of key() alternatives the node may match (those whose value the node has
  // under the key, or all), or null; run.Id(id) the ID of the element, false
  // when it has none.
  template <class R, class F>
  void ForEachCandidate(const CExpandedName* mode, const Dom::CNode* node, CLookUp& lookUp, R&& run,
                        F&& visit) const;

  // What the module's rules make of a node in a mode: none can match it;
  // one rule is the only candidate and matches every node of its kind (its
  // index in rule); or the candidates must be tried.
  enum ECandidacy { NoCandidate, OneForAll, SomeCandidates };
  ECandidacy Candidacy(const CExpandedName* mode, const Dom::CNode* node, CLookUp& lookUp, int32_t& rule) const;

private:
  static constexpr int32_t TypeCount = Dom::NAMESPACE_NODE + 1;
  // The alternatives of one kind (and name) of node: those any node may
  // match, and those that need a parent (an ancestor) of one local name, by
  // the hash of that name.
  struct CBucket {
    CList any;
    std::unordered_map<int32_t, CList> byParent;
    std::unordered_map<int32_t, CList> byAncestor;
    bool Empty() const { return any.empty() && byParent.empty() && byAncestor.empty(); }
  };
  struct CNamedRule {
    int32_t rule;
    Core::String localName;
  };
  struct CModeGroup {
    std::vector<CEntry> entries;  // in rank order
    std::vector<CKeyRules> keys;
    // The alternatives that are one id() call, by each ID they name.
    std::unordered_map<Core::String, CList> byId;
    // Alternatives that may match a node of the type, whatever its name.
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
    // Whether a node of the type is decided by the plan alone from its own
    // name: no key() or id() rule may match it and no rule of byType needs
    // a name above.
    bool plain[TypeCount];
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

  // The lists of a node's candidates: a few, kept on the stack.
  struct CLists {
    static constexpr int Inline = 8;
    const CList* inlineLists[Inline];
    std::vector<const CList*> more;
    int count = 0;
    void Add(const CList* list);
    void Clear() {
      count = 0;
      more.clear();
    }
    const CList* At(int i) const { return i < Inline ? inlineLists[i] : more[size_t(i - Inline)]; }
  };

public:
  // The mode each index found last and its group, for one run: dispatch
  // asks of one mode many times in a row, by the same name object. The run
  // keeps one (the plan is shared by runs); a few slots, by the index.
  class CModeCache {
  private:
    friend class CTemplateIndex;
    struct CSlot {
      const CTemplateIndex* index = nullptr;
      const CExpandedName* mode = nullptr;
      const CModeKey* key = nullptr;
      const CModeGroup* group = nullptr;
    };
    static constexpr int SlotBits = 3;
    CSlot m_slots[1 << SlotBits];
  };

  // What one dispatch of a node keeps between its questions to the indexes
  // of the modules: the run's mode cache, and the candidates Candidacy
  // gathered for the node, which ForEachCandidate then takes rather than
  // gathering them again. Made for one node (or one walk over a tree that
  // stays), used while it is dispatched.
  class CLookUp {
  public:
    explicit CLookUp(CModeCache& modes) : m_modes(modes) {}
    CLookUp(const CLookUp&) = delete;
    CLookUp& operator=(const CLookUp&) = delete;

  private:
    friend class CTemplateIndex;
    CModeCache& m_modes;
    // The index, mode, group and node the lists were gathered for, if any.
    const CTemplateIndex* m_index = nullptr;
    const CExpandedName* m_mode = nullptr;
    const CModeGroup* m_group = nullptr;
    const Dom::CNode* m_node = nullptr;
    CLists m_lists;
  };

private:

  const CModeGroup* FindGroup(const CExpandedName* mode, CModeCache& cache) const;
  const CModeGroup* LookUpGroup(const CExpandedName* mode, CModeCache::CSlot& slot) const;
  // The bucket of the node's name, or null.
  static const CBucket* NamedBucket(const CModeGroup& group, const Dom::CNode* node, int32_t& hash);
  static void Gather(const CBucket& bucket, const Dom::CNode* node, CLists& lists);
  static bool HasCandidates(const CModeGroup& group, const Dom::CNode* node, const CBucket* named, CLookUp& lookUp);
  // The candidacy of an element or attribute whose name hash has a bucket.
  static ECandidacy NamedCandidacy(const CModeGroup& group, const Dom::CNode* node, int32_t hash, int32_t& rule);
  static void FindRulesByName(const CModeGroup& group, const std::unordered_map<int32_t, CBucket>& names,
                              int32_t axis, const Core::XArray<Core::XInterface<CTemplate>>& templates,
                              std::unordered_map<int32_t, CNamedRule>& found);
  static void AddAlternative(CModeGroup& group, int32_t entry);
  // Where the keys and values of a group's key() alternatives are kept, by
  // name: held while the group is built.
  struct CKeyPlaces;
  // False when the alternative is no key() call alone of a resolved name.
  static bool AddKeyAlternative(CModeGroup& group, CKeyPlaces& places, int32_t entry);
  // False when the alternative is no id() call alone.
  static bool AddIdAlternative(CModeGroup& group, int32_t entry);
  static void FindRulesForAll(CModeGroup& group, const Core::XArray<Core::XInterface<CTemplate>>& templates);
  // The one rule of the bucket's alternatives, all of which any node may
  // match; -1 when there are none or several, or some need a name above.
  static int32_t OnlyRule(const CModeGroup& group, const CBucket& bucket);

  CModeGroup m_defaultMode;
  std::map<CModeKey, CModeGroup, CModeLess> m_modes;
  // This index's slot in a run's mode cache: indexes of one stylesheet
  // mostly have slots of their own.
  uint32_t m_slot = 0;
};

// ---- inline definitions -------------------------------------------------

inline void CTemplateIndex::CLists::Add(const CList* list) {
  if (list->empty()) return;
  for (int i = 0; i < count; ++i)
    if (At(i) == list) return;
  if (count < Inline) {
    inlineLists[count] = list;
  } else {
    more.push_back(list);
  }
  ++count;
}

inline const CTemplateIndex::CBucket* CTemplateIndex::NamedBucket(const CModeGroup& group, const Dom::CNode* node,
                                                                   int32_t& hash) {
  const int32_t type = node->GetNodeType();
  const std::unordered_map<int32_t, CBucket>* names =
      type == Dom::ELEMENT_NODE ? &group.elementsByName
                                : (type == Dom::ATTRIBUTE_NODE ? &group.attributesByName : nullptr);
  if (!names || names->empty()) return nullptr;
  hash = HashLocalName(node->LocalNameView());
  const uint64_t bits = type == Dom::ELEMENT_NODE ? group.elementNameBits : group.attributeNameBits;
  if (!((bits >> (hash & 63)) & 1)) return nullptr;
  auto it = names->find(hash);
  return it == names->end() ? nullptr : &it->second;
}

inline void CTemplateIndex::Gather(const CBucket& bucket, const Dom::CNode* node, CLists& lists) {
  lists.Add(&bucket.any);
  const Dom::CNode* parent = node->Parent();
  if (!parent || parent->GetNodeType() != Dom::ELEMENT_NODE) return;
  if (!bucket.byParent.empty()) {
    auto it = bucket.byParent.find(HashLocalName(parent->LocalNameView()));
    if (it != bucket.byParent.end()) lists.Add(&it->second);
  }
  // Up the ancestors until each name that has a list was met.
  size_t unmet = bucket.byAncestor.size();
  for (const Dom::CNode* above = parent; unmet && above && above->GetNodeType() == Dom::ELEMENT_NODE;
       above = above->Parent()) {
    auto it = bucket.byAncestor.find(HashLocalName(above->LocalNameView()));
    if (it == bucket.byAncestor.end()) continue;
    int before = lists.count;
    lists.Add(&it->second);
    if (lists.count != before) --unmet;
  }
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

inline CTemplateIndex::ECandidacy CTemplateIndex::Candidacy(const CExpandedName* mode, const Dom::CNode* node,
                                                            CLookUp& lookUp, int32_t& rule) const {
  const CModeGroup* group = FindGroup(mode, lookUp.m_modes);
  int32_t type = node->GetNodeType();
  if (!group || type < 0 || type >= TypeCount) return NoCandidate;
  // key() and id() rules are known only to the run.
  if (!group->plain[type] && (!group->keys.empty() || (type == Dom::ELEMENT_NODE && !group->byId.empty())))
    return SomeCandidates;
  int32_t hash;
  const CBucket* named = NamedBucket(*group, node, hash);
  if (named && NamedCandidacy(*group, node, hash, rule) == OneForAll) return OneForAll;
  const CBucket& any = group->byType[type];
  if (!named && group->plain[type]) {
    if (any.any.empty()) return NoCandidate;
    rule = group->allOfType[type];
    return rule >= 0 && node->Parent() ? OneForAll : SomeCandidates;
  }
  // A rule that needs a name above may leave the node none.
  lookUp.m_index = this;
  lookUp.m_mode = mode;
  return HasCandidates(*group, node, named, lookUp) ? SomeCandidates : NoCandidate;
}

inline const CTemplateIndex::CModeGroup* CTemplateIndex::FindGroup(const CExpandedName* mode,
                                                                    CModeCache& cache) const {
  if (!mode) return &m_defaultMode;
  CModeCache::CSlot& slot = cache.m_slots[m_slot];
  // The name is compared as well, in case another object has taken that
  // one's place.
  if (slot.index == this && mode == slot.mode && mode->LocalName() == slot.key->localName &&
      mode->NamespaceUri() == slot.key->namespaceUri)
    return slot.group;
  return LookUpGroup(mode, slot);
}

template <class R, class F>
void CTemplateIndex::ForEachCandidate(const CExpandedName* mode, const Dom::CNode* node, CLookUp& lookUp, R&& run,
                                      F&& visit) const {
  const int32_t type = node->GetNodeType();
  CLists& lists = lookUp.m_lists;
  const CModeGroup* group = lookUp.m_group;
  if (!group || lookUp.m_index != this || lookUp.m_mode != mode || lookUp.m_node != node) {
    group = FindGroup(mode, lookUp.m_modes);
    if (!group || type < 0 || type >= TypeCount) return;
    lists.Clear();
    Gather(group->byType[type], node, lists);
    int32_t hash;
    if (const CBucket* named = NamedBucket(*group, node, hash)) Gather(*named, node, lists);
  }
  // The run's lists join them for this question only.
  lookUp.m_group = nullptr;
  for (const CKeyRules& rules : group->keys)
    if (const CList* list = run.Keys(rules)) lists.Add(list);
  if (type == Dom::ELEMENT_NODE && !group->byId.empty()) {
    Core::String id;
    if (run.Id(id)) {
      auto found = group->byId.find(id);
      if (found != group->byId.end()) lists.Add(&found->second);
    }
  }
  if (lists.count == 0) return;
  if (lists.count == 1) {
    for (int32_t e : *lists.At(0))
      if (!visit(group->entries[size_t(e)])) return;
    return;
  }
  // Each list ascends: take the least head each time; an entry in several
  // lists comes once.
  size_t inlineHeads[CLists::Inline];
  std::vector<size_t> moreHeads(size_t(lists.count > CLists::Inline ? lists.count - CLists::Inline : 0));
  auto head = [&](int i) -> size_t& { return i < CLists::Inline ? inlineHeads[i] : moreHeads[size_t(i - CLists::Inline)]; };
  for (int i = 0; i < lists.count; ++i) head(i) = 0;
  for (;;) {
    int32_t next = INT32_MAX;
    for (int i = 0; i < lists.count; ++i) {
      const CList& list = *lists.At(i);
      if (head(i) < list.size() && list[head(i)] < next) next = list[head(i)];
    }
    if (next == INT32_MAX) return;
    for (int i = 0; i < lists.count; ++i) {
      const CList& list = *lists.At(i);
      if (head(i) < list.size() && list[head(i)] == next) ++head(i);
    }
    if (!visit(group->entries[size_t(next)])) return;
  }
}

} // namespace XsltPrivate
