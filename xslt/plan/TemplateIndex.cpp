#include "xslt/plan/TemplateIndex.h"

#include <algorithm>

#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/patterns/PlainStep.h"
#include "xslt/stylesheet/patterns/StartPattern.h"
#include "xslt/stylesheet/patterns/StepPattern.h"
#include "xslt/stylesheet/Template.h"
#include "xpath/Axis.h"
#include "xpath/NodeTest.h"
#include "xpath/Shape.h"

namespace XsltPrivate {

namespace {

void Add(std::vector<int32_t>& list, int32_t entry) {
  // Entries are added in rank order, so a repeat can only be the last one.
  if (list.empty() || list.back() != entry) list.push_back(entry);
}

// The local name a child step demands of its element, when it demands one
// whatever the context; empty otherwise.
Core::String ElementName(const CStepPattern& step) {
  const Xpath::CStepExpr* expr = step.GetStepExpr();
  if (!expr || expr->GetAxisCode() != Xpath::CAxis::Child) return {};
  const Xpath::CNodeTest* test = expr->GetNodeTest().Get();
  if (test->GetKind() != Xpath::CNodeTest::QName || !NeedsNoContext(test)) return {};
  return test->GetLocalName();
}

// Whether the alternative matches every node of the type that has a
// parent: one step from any start, without predicates, whose test every
// such node passes.
bool MatchesAllOfType(const CLocationPathPattern& alternative, int32_t type) {
  const Xpath::CStepExpr* step = PlainStep(alternative);
  if (!step) return false;
  const int32_t axis = type == Dom::ATTRIBUTE_NODE ? Xpath::CAxis::Attribute : Xpath::CAxis::Child;
  if (step->GetAxisCode() != axis) return false;
  switch (step->GetNodeTest()->GetKind()) {
  case Xpath::CNodeTest::Node:
    return true;
  case Xpath::CNodeTest::Wildcard:
    return type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE;
  case Xpath::CNodeTest::Text:
    return type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE;
  case Xpath::CNodeTest::Comment:
    return type == Dom::COMMENT_NODE;
  case Xpath::CNodeTest::ProcessingInstruction:
    return type == Dom::PROCESSING_INSTRUCTION_NODE;
  default:
    return false;
  }
}

} // namespace

void CTemplateIndex::AddAlternative(CModeGroup& group, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  uint32_t types = alternative.GetNodeTypes();
  Core::String localName = alternative.GetLocalName();
  int32_t hash = localName.empty() ? -1 : HashLocalName(localName);
  // The name the parent (across "//", an ancestor) must have.
  const int32_t n = alternative.GetStepCount();
  Core::String above;
  bool ancestor = false;
  if (n >= 2) {
    const CStepPattern& step = *alternative.GetStep(n - 2);
    if (!step.IsDescendantStep()) {
      above = ElementName(step);
    } else if (n >= 3) {
      above = ElementName(*alternative.GetStep(n - 3));
      ancestor = true;
    }
  }
  for (int32_t type = 0; type < TypeCount; ++type) {
    if (!(types & NodeTypeBit(type))) continue;
    CBucket* bucket;
    if (hash >= 0 && type == Dom::ELEMENT_NODE) {
      bucket = &group.elementsByName[hash];
      group.elementNameBits |= uint64_t(1) << (hash & 63);
    } else if (hash >= 0 && type == Dom::ATTRIBUTE_NODE) {
      bucket = &group.attributesByName[hash];
      group.attributeNameBits |= uint64_t(1) << (hash & 63);
    } else {
      bucket = &group.byType[type];
    }
    if (above.empty()) {
      Add(bucket->any, entry);
    } else {
      Add((ancestor ? bucket->byAncestor : bucket->byParent)[HashLocalName(above)], entry);
    }
  }
}

struct CTemplateIndex::CKeyPlaces {
  // By namespace URI and local name, the key's place in group.keys. The
  // names and values are views of the patterns', which outlive the build.
  std::map<std::pair<Core::StringView, Core::StringView>, size_t> keys;
  // For each key, the place of each value in its values.
  std::vector<std::unordered_map<Core::StringView, size_t>> values;
};

bool CTemplateIndex::AddKeyAlternative(CModeGroup& group, CKeyPlaces& places, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  if (alternative.GetStepCount() != 0 || alternative.GetStart()->GetKind() != CStartPattern::KeyKind) return false;
  const auto& key = static_cast<const CKeyStartPattern&>(*alternative.GetStart());
  if (!key.IsResolved()) return false;
  auto [keyPlace, newKey] = places.keys.try_emplace({key.GetNamespaceUri(), key.GetLocalName()}, group.keys.size());
  if (newKey) {
    group.keys.push_back(CKeyRules{key.GetNamespaceUri(), key.GetLocalName(), {}, {}});
    places.values.emplace_back();
  }
  CKeyRules& rules = group.keys[keyPlace->second];
  Add(rules.all, entry);
  auto [valuePlace, newValue] = places.values[keyPlace->second].try_emplace(key.GetValue(), rules.values.size());
  if (newValue) {
    rules.values.emplace_back(key.GetValue(), CList{entry});
  } else {
    Add(rules.values[valuePlace->second].second, entry);
  }
  return true;
}

bool CTemplateIndex::AddIdAlternative(CModeGroup& group, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  if (alternative.GetStepCount() != 0 || alternative.GetStart()->GetKind() != CStartPattern::IdKind) return false;
  for (const Core::String& id : static_cast<const CIdStartPattern&>(*alternative.GetStart()).GetIds())
    Add(group.byId[id], entry);
  return true;
}

int32_t CTemplateIndex::OnlyRule(const CModeGroup& group, const CBucket& bucket) {
  if (bucket.Empty()) return -1;
  int32_t rule = -1;
  auto one = [&](const CList& list) {
    for (int32_t e : list) {
      int32_t r = group.entries[size_t(e)].rule;
      if (rule >= 0 && r != rule) return false;
      rule = r;
    }
    return true;
  };
  if (!one(bucket.any)) return -1;
  for (const auto& [hash, list] : bucket.byParent)
    if (!one(list)) return -1;
  for (const auto& [hash, list] : bucket.byAncestor)
    if (!one(list)) return -1;
  return rule;
}

void CTemplateIndex::FindRulesByName(const CModeGroup& group, const std::unordered_map<int32_t, CBucket>& names,
                                     int32_t axis, const Core::XArray<Core::XInterface<CTemplate>>& templates,
                                     std::unordered_map<int32_t, CNamedRule>& found) {
  found.clear();
  for (const auto& [hash, bucket] : names) {
    const int32_t only = OnlyRule(group, bucket);
    if (only < 0) continue;
    const CPattern* match = templates[only]->GetMatch();
    // The one name of the bucket's hash that an alternative takes whole;
    // a second one (a clash of hashes) leaves the bucket to matching.
    const Core::String* name = nullptr;
    bool clash = false;
    for (int32_t k = 0; k < match->GetCount(); ++k) {
      const Xpath::CStepExpr* step = PlainStep(*match->GetAt(k));
      if (!step || step->GetAxisCode() != axis) continue;
      const Xpath::CNodeTest* test = step->GetNodeTest().Get();
      if (test->GetKind() != Xpath::CNodeTest::QName || !Xpath::IsUnprefixedName(test)) continue;
      Core::String localName = test->GetLocalName();
      if (HashLocalName(localName) != hash) continue;
      if (!name) {
        found[hash] = CNamedRule{only, localName};
        name = &found[hash].localName;
      } else if (*name != localName) {
        clash = true;
      }
    }
    if (clash) found.erase(hash);
  }
}

void CTemplateIndex::FindRulesForAll(CModeGroup& group, const Core::XArray<Core::XInterface<CTemplate>>& templates) {
  for (int32_t type = 0; type < TypeCount; ++type) {
    const CBucket& any = group.byType[type];
    group.plain[type] = group.keys.empty() && (type != Dom::ELEMENT_NODE || group.byId.empty()) &&
                        any.byParent.empty() && any.byAncestor.empty();
    group.allOfType[type] = -1;
    const bool childOrAttribute = type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE ||
                                  type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE ||
                                  type == Dom::COMMENT_NODE || type == Dom::PROCESSING_INSTRUCTION_NODE;
    if (!childOrAttribute) continue;
    const int32_t index = OnlyRule(group, group.byType[type]);
    if (index < 0) continue;
    const CPattern* match = templates[index]->GetMatch();
    for (int32_t k = 0; k < match->GetCount(); ++k)
      if (MatchesAllOfType(*match->GetAt(k), type)) group.allOfType[type] = index;
  }
  group.elementRuleByName.clear();
  group.attributeRuleByName.clear();
  if (group.byType[Dom::ELEMENT_NODE].Empty())
    FindRulesByName(group, group.elementsByName, Xpath::CAxis::Child, templates, group.elementRuleByName);
  if (group.byType[Dom::ATTRIBUTE_NODE].Empty())
    FindRulesByName(group, group.attributesByName, Xpath::CAxis::Attribute, templates, group.attributeRuleByName);
}

void CTemplateIndex::Build(const Core::XArray<Core::XInterface<CTemplate>>& templates) {
  m_slot = uint32_t((reinterpret_cast<uintptr_t>(this) * 0x9E3779B97F4A7C15u) >> (64 - CModeCache::SlotBits));
  for (int32_t i = 0; i < templates.GetSize(); ++i) {
    const CTemplate& rule = *templates[i];
    const CPattern* match = rule.GetMatch();
    if (!match) continue;
    const CExpandedName* mode = rule.GetMode();
    CModeGroup& group = mode ? m_modes[CModeKey{mode->NamespaceUri(), mode->LocalName()}] : m_defaultMode;
    for (int32_t k = 0; k < match->GetCount(); ++k) {
      const CLocationPathPattern* alternative = match->GetAt(k);
      group.entries.push_back(
          CEntry{i, alternative, rule.HasPriority() ? rule.GetPriority() : alternative->GetDefaultPriority()});
    }
  }
  auto rank = [](CModeGroup& group, const Core::XArray<Core::XInterface<CTemplate>>& all) {
    // Alternatives of one rule and priority may come in any order.
    std::sort(group.entries.begin(), group.entries.end(), [](const CEntry& a, const CEntry& b) {
      return a.priority != b.priority ? a.priority > b.priority : a.rule > b.rule;
    });
    CKeyPlaces places;
    for (int32_t e = 0; e < int32_t(group.entries.size()); ++e)
      if (!AddKeyAlternative(group, places, e) && !AddIdAlternative(group, e)) AddAlternative(group, e);
    FindRulesForAll(group, all);
  };
  rank(m_defaultMode, templates);
  for (auto& [mode, group] : m_modes) rank(group, templates);
}

const CTemplateIndex::CModeGroup* CTemplateIndex::LookUpGroup(const CExpandedName* mode,
                                                               CModeCache::CSlot& slot) const {
  auto it = m_modes.find(CModeView{mode->NamespaceUri(), mode->LocalName()});
  if (it == m_modes.end()) return nullptr;
  slot = {this, mode, &it->first, &it->second};
  return slot.group;
}

bool CTemplateIndex::HasCandidates(const CModeGroup& group, const Dom::CNode* node, const CBucket* named,
                                   CLookUp& lookUp) {
  CLists& lists = lookUp.m_lists;
  lists.Clear();
  Gather(group.byType[node->GetNodeType()], node, lists);
  if (named) Gather(*named, node, lists);
  lookUp.m_group = &group;
  lookUp.m_node = node;
  return lists.count > 0;
}

} // namespace XsltPrivate
