/*
 * Builds a module's dispatch index. Build turns every match alternative of every rule into an
 * entry of its mode's group and sorts the entries best first. It then files each entry's position
 * by key name and value, by id, or else by node type and, for elements and attributes, by
 * local-name hash. Inside a bucket, an entry goes into a list for any parent, or into one keyed by
 * the hash of the name its parent or an ancestor must have. FindRulesForAll then derives
 * shortcuts: which types face no key, id or parent tests, a rule matching every node of a type,
 * and a single rule owning each name.
 */
#include "xslt/plan/TemplateIndex.h"

#include <algorithm>
#include <cassert>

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

// Example: id('x x') files its entry under "x" only once.
void Add(std::vector<int32_t>& list, int32_t entry) {
  // Entries are added in rank order, so a repeat can only be the last one.
  if (list.empty() || list.back() != entry) list.push_back(entry);
}

// The local name a child step demands of its element, when it demands one
// whatever the context; empty otherwise.
Core::String ElementName(const CStepPattern& step) {
  const Xpath::CStepExpr* expr = step.GetStepExpr();
  // A step on another axis, or no step at all, demands no element name.
  if (!expr || expr->GetAxisCode() != Xpath::CAxis::Child) return {};
  const Xpath::CNodeTest* test = expr->GetNodeTest().Get();
  // Only a name test that NeedsNoContext accepts is taken; any other test leaves the entry in the
  // bucket's any list.
  if (test->GetKind() != Xpath::CNodeTest::QName || !NeedsNoContext(test)) return {};
  return test->GetLocalName();
}

// Whether the alternative matches every node of the type that has a
// parent: one step from any start, without predicates, whose test every
// such node passes.
bool MatchesAllOfType(const CLocationPathPattern& alternative, int32_t type) {
  const Xpath::CStepExpr* step = PlainStep(alternative);
  if (!step) return false;
  // Attributes are matched on the attribute axis; every other type handled below is matched on the
  // child axis.
  const int32_t axis = type == Dom::ATTRIBUTE_NODE ? Xpath::CAxis::Attribute : Xpath::CAxis::Child;
  if (step->GetAxisCode() != axis) return false;
  switch (step->GetNodeTest()->GetKind()) {
  case Xpath::CNodeTest::Node:
    return true;
  case Xpath::CNodeTest::Wildcard:
    // A wildcard passes only the axis's principal node type, so "*" is all of the elements and
    // "@*" all of the attributes.
    return type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE;
  case Xpath::CNodeTest::Text:
    // text() also passes CDATA sections, which are filed as a type of their own.
    return type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE;
  case Xpath::CNodeTest::Comment:
    return type == Dom::COMMENT_NODE;
  case Xpath::CNodeTest::ProcessingInstruction:
    return type == Dom::PROCESSING_INSTRUCTION_NODE;
  default:
    return false;
  }
}

using CList = CTemplateIndex::CList;
using CBucket = CTemplateIndex::CBucket;
using CModeGroup = CTemplateIndex::CModeGroup;
using CNamedRule = CTemplateIndex::CNamedRule;
using CTemplates = Core::XArray<Core::XInterface<CTemplate>>;
constexpr int32_t TypeCount = CTemplateIndex::TypeCount;

void AddAlternative(CModeGroup& group, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  uint32_t types = alternative.GetNodeTypes();
  Core::String localName = alternative.GetLocalName();
  // -1 marks an alternative without a local name, which is filed by type alone.
  int32_t hash = localName.empty() ? -1 : HashLocalName(localName);
  // The name the parent (across "//", an ancestor) must have.
  const int32_t n = alternative.GetStepCount();
  Core::String above;
  bool ancestor = false;
  // When the step before the last is a descendant step, the step before that gives the name, held
  // as an ancestor's; with fewer than three steps in that case, no name is demanded.
  if (n >= 2) {
    const CStepPattern& step = *alternative.GetStep(n - 2);
    if (!step.IsDescendantStep()) {
      above = ElementName(step);
    } else if (n >= 3) {
      above = ElementName(*alternative.GetStep(n - 3));
      ancestor = true;
    }
  }
  // An alternative of several types, such as node(), is filed once per type.
  for (int32_t type = 0; type < TypeCount; ++type) {
    if (!(types & NodeTypeBit(type))) continue;
    CBucket* bucket;
    // Named elements and attributes are bucketed by the hash of their name, and the mask records
    // which hashes have buckets, folded to 64 bits: hash 70 sets bit 6.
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
      // Entries that demand a parent or ancestor name are filed by the hash of that name, kept
      // apart for parents and for ancestors.
      Add((ancestor ? bucket->byAncestor : bucket->byParent)[HashLocalName(above)], entry);
    }
  }
}

// Where the keys and values of a group's key() alternatives are kept, by
// name: held while the group is built.
struct CKeyPlaces {
  // By namespace URI and local name, the key's place in group.keys. The
  // names and values are views of the patterns', which outlive the build.
  std::map<std::pair<Core::StringView, Core::StringView>, size_t> keys;
  // For each key, the place of each value in its values.
  std::vector<std::unordered_map<Core::StringView, size_t>> values;
};

// False when the alternative is no key() call alone of a resolved name.
bool AddKeyAlternative(CModeGroup& group, CKeyPlaces& places, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  // Only a key() start with no steps after it is filed by key; "key('k','v')/a" goes by its last
  // step like any other alternative.
  if (alternative.GetStepCount() != 0 || alternative.GetStart()->GetKind() != CStartPattern::KeyKind) return false;
  const auto& key = static_cast<const CKeyStartPattern&>(*alternative.GetStart());
  // An unresolved key leaves the alternative to the ordinary buckets.
  if (!key.IsResolved()) return false;
  // Keys are numbered in the order they are first met in the group; places remembers each number,
  // so group.keys is never searched.
  auto [keyPlace, newKey] = places.keys.try_emplace({key.GetNamespaceUri(), key.GetLocalName()}, group.keys.size());
  if (newKey) {
    group.keys.push_back(CTemplateIndex::CKeyRules{key.GetNamespaceUri(), key.GetLocalName(), {}, {}});
    places.values.emplace_back();
  }
  CTemplateIndex::CKeyRules& rules = group.keys[keyPlace->second];
  Add(rules.all, entry);
  // Example: entries 2 and 5 of key('k','x') and entry 3 of key('k','y') give value x with {2, 5},
  // value y with {3}, and all as {2, 3, 5}.
  auto [valuePlace, newValue] = places.values[keyPlace->second].try_emplace(key.GetValue(), rules.values.size());
  if (newValue) {
    rules.values.emplace_back(key.GetValue(), CList{entry});
  } else {
    Add(rules.values[valuePlace->second].second, entry);
  }
  return true;
}

// False when the alternative is no id() call alone.
bool AddIdAlternative(CModeGroup& group, int32_t entry) {
  const CLocationPathPattern& alternative = *group.entries[size_t(entry)].alternative;
  if (alternative.GetStepCount() != 0 || alternative.GetStart()->GetKind() != CStartPattern::IdKind) return false;
  // Each id the pattern lists files the entry under that id.
  for (const Core::String& id : static_cast<const CIdStartPattern&>(*alternative.GetStart()).GetIds())
    Add(group.byId[id], entry);
  return true;
}

// The one rule of the bucket's alternatives, all of which any node may
// match; -1 when there are none or several, or some need a name above.
int32_t OnlyRule(const CModeGroup& group, const CBucket& bucket) {
  // A bucket with no entries has no rule.
  if (bucket.Empty()) return -1;
  int32_t rule = -1;
  auto one = [&](const CList& list) {
    for (int32_t e : list) {
      int32_t r = group.entries[size_t(e)].rule;
      // A second rule anywhere in the bucket, in any of its lists, fails the whole bucket.
      if (rule >= 0 && r != rule) return false;
      rule = r;
    }
    return true;
  };
  // Entries with a parent or ancestor name count like the others: a single rule owning all of them
  // still answers.
  if (!one(bucket.any)) return -1;
  for (const auto& [hash, list] : bucket.byParent)
    if (!one(list)) return -1;
  for (const auto& [hash, list] : bucket.byAncestor)
    if (!one(list)) return -1;
  return rule;
}

void FindRulesByName(const CModeGroup& group, const std::unordered_map<int32_t, CBucket>& names, int32_t axis,
                     const CTemplates& templates, std::unordered_map<int32_t, CNamedRule>& found) {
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
      // Only the rule's own alternatives that are a plain step on this axis, with an unprefixed
      // name test of the bucket's hash, can give the name.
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
    // Example: if names p and q both hash to h and the one rule matches both, the entry for h is
    // removed. A bucket whose rule has no plain alternative of that name gets no entry at all.
    if (clash) found.erase(hash);
  }
}

void FindRulesForAll(CModeGroup& group, const CTemplates& templates) {
  for (int32_t type = 0; type < TypeCount; ++type) {
    const CBucket& any = group.byType[type];
    // Key alternatives may match nodes of any type, and id alternatives may match elements, so
    // either makes the type not plain; so does any entry filed by parent or ancestor name.
    group.plain[type] = group.keys.empty() && (type != Dom::ELEMENT_NODE || group.byId.empty()) &&
                        any.byParent.empty() && any.byAncestor.empty();
    group.allOfType[type] = -1;
    const bool childOrAttribute = type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE ||
                                  type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE ||
                                  type == Dom::COMMENT_NODE || type == Dom::PROCESSING_INSTRUCTION_NODE;
    // Only types reached through the child or attribute axis can have a rule matching all of them;
    // other types keep -1.
    if (!childOrAttribute) continue;
    const int32_t index = OnlyRule(group, group.byType[type]);
    if (index < 0) continue;
    const CPattern* match = templates[index]->GetMatch();
    // Example: a rule alone in the element bucket with match "*|b" has "*" match all elements, so
    // it becomes allOfType for elements.
    for (int32_t k = 0; k < match->GetCount(); ++k)
      if (MatchesAllOfType(*match->GetAt(k), type)) group.allOfType[type] = index;
  }
  group.elementRuleByName.clear();
  group.attributeRuleByName.clear();
  // Names get rules of their own only when no nameless alternative of that kind exists, since a
  // rule such as "*" could outrank the name's rule.
  if (group.byType[Dom::ELEMENT_NODE].Empty())
    FindRulesByName(group, group.elementsByName, Xpath::CAxis::Child, templates, group.elementRuleByName);
  if (group.byType[Dom::ATTRIBUTE_NODE].Empty())
    FindRulesByName(group, group.attributesByName, Xpath::CAxis::Attribute, templates, group.attributeRuleByName);
}

#ifndef NDEBUG
bool Ascends(const CList& list, size_t entries) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] < 0 || size_t(list[i]) >= entries || (i > 0 && list[i - 1] >= list[i])) return false;
  // An empty list fails here; Ascends of a bucket only lets an empty any list pass.
  return !list.empty();
}

bool Ascends(const CBucket& bucket, size_t entries) {
  if (!bucket.any.empty() && !Ascends(bucket.any, entries)) return false;
  for (const auto* above : {&bucket.byParent, &bucket.byAncestor})
    for (const auto& [hash, list] : *above)
      if (!Ascends(list, entries)) return false;
  return true;
}

// What the look-up takes on trust of a built group.
void CheckGroup(const CModeGroup& group, const CTemplates& templates) {
  const size_t n = group.entries.size();
  for (size_t e = 1; e < n; ++e) {
    const CTemplateIndex::CEntry &before = group.entries[e - 1], &entry = group.entries[e];
    // Entries fall in priority, and within one priority they fall in rule position.
    assert(!(before.priority < entry.priority) && (before.priority != entry.priority || before.rule >= entry.rule));
  }
  for (const CTemplateIndex::CKeyRules& key : group.keys) {
    assert(Ascends(key.all, n));
    CList all;
    for (const auto& [value, list] : key.values) {
      assert(Ascends(list, n));
      all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // A key's all list must be exactly the union of its value lists.
    assert(all == key.all);
  }
  for (const auto& [id, list] : group.byId) assert(Ascends(list, n));
  for (int32_t type = 0; type < TypeCount; ++type) {
    const CBucket& any = group.byType[type];
    assert(Ascends(any, n));
    assert(group.plain[type] == (group.keys.empty() && (type != Dom::ELEMENT_NODE || group.byId.empty()) &&
                                 any.byParent.empty() && any.byAncestor.empty()));
    assert(group.allOfType[type] == -1 || group.allOfType[type] == OnlyRule(group, any));
  }
  auto checkNames = [&](const std::unordered_map<int32_t, CBucket>& names, uint64_t bits,
                        const std::unordered_map<int32_t, CNamedRule>& rules, const CBucket& byKind) {
    uint64_t found = 0;
    for (const auto& [hash, bucket] : names) {
      found |= uint64_t(1) << (hash & 63);
      assert(!bucket.Empty() && Ascends(bucket, n));
      auto named = [&](const CList& list) {
        for (int32_t e : list) assert(HashLocalName(group.entries[size_t(e)].alternative->GetLocalName()) == hash);
      };
      named(bucket.any);
      for (const auto* above : {&bucket.byParent, &bucket.byAncestor})
        for (const auto& [parentHash, list] : *above) named(list);
    }
    // Each hash with a bucket must have its folded bit set, and no other bit may be set.
    assert(found == bits);
    // Named rules may exist only when no nameless alternative of that kind does.
    assert(rules.empty() || byKind.Empty());
    for (const auto& [hash, named] : rules) {
      assert(HashLocalName(named.localName) == hash && names.count(hash));
      assert(OnlyRule(group, names.at(hash)) == named.rule && named.rule < templates.GetSize());
    }
  };
  checkNames(group.elementsByName, group.elementNameBits, group.elementRuleByName, group.byType[Dom::ELEMENT_NODE]);
  checkNames(group.attributesByName, group.attributeNameBits, group.attributeRuleByName,
             group.byType[Dom::ATTRIBUTE_NODE]);
}
#endif

} // namespace

void CTemplateIndex::Build(const CTemplates& templates) {
  for (int32_t i = 0; i < templates.GetSize(); ++i) {
    const CTemplate& rule = *templates[i];
    const CPattern* match = rule.GetMatch();
    // A rule without a match, one that is only a named template, takes no part in dispatch.
    if (!match) continue;
    const CExpandedName* mode = rule.GetMode();
    // Rules without a mode go to the default group; each named mode gets its own group, made on
    // first use.
    CModeGroup& group = mode ? m_modes[CModeKey{mode->NamespaceUri(), mode->LocalName()}] : m_defaultMode;
    for (int32_t k = 0; k < match->GetCount(); ++k) {
      const CLocationPathPattern* alternative = match->GetAt(k);
      // An explicit priority on the rule applies to all its alternatives; otherwise each
      // alternative takes its own default priority.
      group.entries.push_back(
          CEntry{i, alternative, rule.HasPriority() ? rule.GetPriority() : alternative->GetDefaultPriority()});
    }
  }
  auto rank = [&templates](CModeGroup& group) {
    // Alternatives of one rule and priority may come in any order.
    std::sort(group.entries.begin(), group.entries.end(), [](const CEntry& a, const CEntry& b) {
      // Best first: higher priority, then the later rule. Example: rules 0 and 2 at priority 0 and
      // rule 1 at 0.5 sort as 1, 2, 0.
      return a.priority != b.priority ? a.priority > b.priority : a.rule > b.rule;
    });
    CKeyPlaces places;
    for (int32_t e = 0; e < int32_t(group.entries.size()); ++e)
      if (!AddKeyAlternative(group, places, e) && !AddIdAlternative(group, e)) AddAlternative(group, e);
    FindRulesForAll(group, templates);
#ifndef NDEBUG
    CheckGroup(group, templates);
#endif
  };
  rank(m_defaultMode);
  for (auto& [mode, group] : m_modes) rank(group);
}

const std::pair<const CTemplateIndex::CModeKey, CTemplateIndex::CModeGroup>*
CTemplateIndex::FindMode(const CExpandedName& mode) const {
  // The pair is returned so the caller gets the stored mode key along with its group; the result
  // is null when no rule with a match pattern names that mode.
  auto it = m_modes.find(mode);
  return it == m_modes.end() ? nullptr : &*it;
}

} // namespace XsltPrivate
