#pragma once
// The run's look-up in a module's template index: one call finds what the
// index makes of a node in a mode, and the value it returns answers whether
// no rule or one rule for all decides the node, or gives the candidates to
// try, in rank order.
#include <cstdint>
#include <vector>

#include "xml/tree/Dom.h"
#include "xml/tree/Names.h"
#include "xslt/plan/TemplateIndex.h"
#include "xslt/run/context/ModeCache.h"

namespace XsltPrivate {

class CExpandedName;

// The candidates of one module's rules for one node in one mode.
class CCandidates {
public:
  using CList = CTemplateIndex::CList;
  using CModeGroup = CTemplateIndex::CModeGroup;

  // None. Provided, so that a value-initialized one is not cleared whole.
  CCandidates() {}
  CCandidates(const CTemplateIndex& index, const CExpandedName* mode, const Dom::CNode* node, CModeCache& modes);
  // Only the lists in use are copied.
  CCandidates(CCandidates&& other) noexcept { *this = std::move(other); }
  CCandidates& operator=(CCandidates&& other) noexcept;

  // No rule can match the node.
  bool None() const { return !m_group; }
  // The only candidate, which matches the node whatever it is (its index
  // among the module's templates); -1 when the candidates must be tried.
  int32_t OneForAll() const { return m_rule; }

  // Calls visit(entry) for every alternative that may match the node, each
  // once, in rank order: falling priority, then falling rule index. A false
  // result of visit stops. The run answers what the plan cannot:
  // run.Keys(key rules) gives the entries of key() alternatives the node may
  // match (those whose value the node has under the key, or all), or null;
  // run.Id(id) the ID of the element, false when it has none. Once.
  template <class R, class F>
  void ForEach(R&& run, F&& visit);

private:
  static constexpr int Inline = 8;

  // The bucket of an element's (attribute's) name, with the name's hash.
  static const CTemplateIndex::CBucket* NamedBucket(const CModeGroup& group, const Dom::CNode* node, int32_t& hash);
  // The one rule that takes the node whole by its name; -1 when none does.
  static int32_t NamedRule(const CModeGroup& group, const Dom::CNode* node, int32_t hash);
  // The lists of the plan; named is the bucket of the node's name.
  void Gather(const CTemplateIndex::CBucket* named);
  void Gather(const CTemplateIndex::CBucket& bucket);
  void Add(const CList* list);
  const CList* At(int i) const { return i < Inline ? m_inline[i] : m_more[size_t(i - Inline)]; }

  const CModeGroup* m_group = nullptr;
  const Dom::CNode* m_node = nullptr;
  // The one rule for all; the lists are gathered only where it is -1.
  int32_t m_rule = -1;
  int m_count = 0;
  // A few lists, kept in place.
  const CList* m_inline[Inline];
  std::vector<const CList*> m_more;
};

// ---- inline definitions -------------------------------------------------

inline const CTemplateIndex::CBucket* CCandidates::NamedBucket(const CModeGroup& group, const Dom::CNode* node,
                                                              int32_t& hash) {
  const int32_t type = node->GetNodeType();
  if (type != Dom::ELEMENT_NODE && type != Dom::ATTRIBUTE_NODE) return nullptr;
  const bool element = type == Dom::ELEMENT_NODE;
  const auto& names = element ? group.elementsByName : group.attributesByName;
  if (names.empty()) return nullptr;
  hash = int32_t(node->Name()->localHash);
  if (!(((element ? group.elementNameBits : group.attributeNameBits) >> (hash & 63)) & 1)) return nullptr;
  auto bucket = names.find(hash);
  return bucket == names.end() ? nullptr : &bucket->second;
}

inline int32_t CCandidates::NamedRule(const CModeGroup& group, const Dom::CNode* node, int32_t hash) {
  const auto& rules = node->GetNodeType() == Dom::ELEMENT_NODE ? group.elementRuleByName : group.attributeRuleByName;
  if (rules.empty()) return -1;
  auto it = rules.find(hash);
  if (it == rules.end() || !node->Parent() || !node->NamespaceUriView().empty() ||
      node->LocalNameView() != it->second.localName)
    return -1;
  return it->second.rule;
}

// Inline: dispatch asks it of every node.
[[gnu::always_inline]] inline CCandidates::CCandidates(const CTemplateIndex& index, const CExpandedName* mode,
                                                       const Dom::CNode* node, CModeCache& modes)
    : m_node(node) {
  const CModeGroup* group = modes.Find(index, mode);
  const int32_t type = node->GetNodeType();
  if (!group || type < 0 || type >= CTemplateIndex::TypeCount) return;
  int32_t hash = 0;
  const CTemplateIndex::CBucket* named = NamedBucket(*group, node, hash);
  // key() and id() rules are known only to the run.
  const bool runKnows =
      !group->plain[type] && (!group->keys.empty() || (type == Dom::ELEMENT_NODE && !group->byId.empty()));
  if (!runKnows) {
    if (named && (m_rule = NamedRule(*group, node, hash)) >= 0) {
      m_group = group;
      return;
    }
    if (!named && group->plain[type]) {
      if (group->byType[type].any.empty()) return;
      if (node->Parent() && (m_rule = group->allOfType[type]) >= 0) {
        m_group = group;
        return;
      }
    }
  }
  m_group = group;
  Gather(named);
  // A rule that needs a name above may leave the node none.
  if (m_count == 0 && !runKnows) m_group = nullptr;
}

inline CCandidates& CCandidates::operator=(CCandidates&& other) noexcept {
  m_group = other.m_group;
  m_node = other.m_node;
  m_rule = other.m_rule;
  m_count = other.m_count;
  for (int i = 0; i < m_count && i < Inline; ++i) m_inline[i] = other.m_inline[i];
  m_more = std::move(other.m_more);
  return *this;
}

inline void CCandidates::Add(const CList* list) {
  if (list->empty()) return;
  for (int i = 0; i < m_count; ++i)
    if (At(i) == list) return;
  if (m_count < Inline) {
    m_inline[m_count] = list;
  } else {
    m_more.push_back(list);
  }
  ++m_count;
}

inline void CCandidates::Gather(const CTemplateIndex::CBucket& bucket) {
  Add(&bucket.any);
  const Dom::CNode* parent = m_node->Parent();
  if (!parent || parent->GetNodeType() != Dom::ELEMENT_NODE) return;
  if (!bucket.byParent.empty()) {
    auto it = bucket.byParent.find(int32_t(parent->Name()->localHash));
    if (it != bucket.byParent.end()) Add(&it->second);
  }
  // Up the ancestors until each name that has a list was met.
  size_t unmet = bucket.byAncestor.size();
  for (const Dom::CNode* above = parent; unmet && above && above->GetNodeType() == Dom::ELEMENT_NODE;
       above = above->Parent()) {
    auto it = bucket.byAncestor.find(int32_t(above->Name()->localHash));
    if (it == bucket.byAncestor.end()) continue;
    const int before = m_count;
    Add(&it->second);
    if (m_count != before) --unmet;
  }
}

inline void CCandidates::Gather(const CTemplateIndex::CBucket* named) {
  Gather(m_group->byType[m_node->GetNodeType()]);
  if (named) Gather(*named);
}

template <class R, class F>
void CCandidates::ForEach(R&& run, F&& visit) {
  if (!m_group) return;
  if (m_rule >= 0) {
    int32_t hash = 0;
    Gather(NamedBucket(*m_group, m_node, hash));
  }
  for (const CTemplateIndex::CKeyRules& rules : m_group->keys)
    if (const CList* list = run.Keys(rules)) Add(list);
  if (m_node->GetNodeType() == Dom::ELEMENT_NODE && !m_group->byId.empty()) {
    Core::String id;
    if (run.Id(id)) {
      auto found = m_group->byId.find(id);
      if (found != m_group->byId.end()) Add(&found->second);
    }
  }
  const std::vector<CTemplateIndex::CEntry>& entries = m_group->entries;
  if (m_count == 0) return;
  if (m_count == 1) {
    for (int32_t e : *At(0))
      if (!visit(entries[size_t(e)])) return;
    return;
  }
  // Each list ascends: take the least head each time; an entry in several
  // lists comes once.
  size_t inlineHeads[Inline];
  std::vector<size_t> moreHeads(size_t(m_count > Inline ? m_count - Inline : 0));
  auto head = [&](int i) -> size_t& { return i < Inline ? inlineHeads[i] : moreHeads[size_t(i - Inline)]; };
  for (int i = 0; i < m_count; ++i) head(i) = 0;
  for (;;) {
    int32_t next = INT32_MAX;
    for (int i = 0; i < m_count; ++i) {
      const CList& list = *At(i);
      if (head(i) < list.size() && list[head(i)] < next) next = list[head(i)];
    }
    if (next == INT32_MAX) return;
    for (int i = 0; i < m_count; ++i) {
      const CList& list = *At(i);
      if (head(i) < list.size() && list[head(i)] == next) ++head(i);
    }
    if (!visit(entries[size_t(next)])) return;
  }
}

} // namespace XsltPrivate
