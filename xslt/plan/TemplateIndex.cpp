#include "xslt/plan/TemplateIndex.h"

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

void CTemplateIndex::Add(CBucket& bucket, int32_t index) {
  // Templates are added in order, so a repeat can only be the last entry.
  if (bucket.empty() || bucket.back() != index) bucket.push_back(index);
}

void CTemplateIndex::AddAlternative(CModeGroup& group, const CLocationPathPattern& alternative, int32_t index) {
  uint32_t types = alternative.GetNodeTypes();
  Core::String localName = alternative.GetLocalName();
  int32_t hash = localName.empty() ? -1 : HashLocalName(localName);
  for (int32_t type = 0; type < TypeCount; ++type) {
    if (!(types & NodeTypeBit(type))) continue;
    if (hash >= 0 && type == Dom::ELEMENT_NODE) {
      Add(group.elementsByName[hash], index);
      group.elementNameBits |= uint64_t(1) << (hash & 63);
    } else if (hash >= 0 && type == Dom::ATTRIBUTE_NODE) {
      Add(group.attributesByName[hash], index);
      group.attributeNameBits |= uint64_t(1) << (hash & 63);
    } else {
      Add(group.byType[type], index);
    }
  }
}

namespace {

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

void CTemplateIndex::FindRulesByName(const std::unordered_map<int32_t, CBucket>& names, int32_t axis,
                                     const Core::XArray<Core::XInterface<CTemplate>>& templates,
                                     std::unordered_map<int32_t, CNamedRule>& found) {
  found.clear();
  for (const auto& [hash, bucket] : names) {
    if (bucket.size() != 1) continue;
    const CPattern* match = templates[bucket[0]]->GetMatch();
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
        found[hash] = CNamedRule{bucket[0], localName};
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
    group.allOfType[type] = -1;
    const bool childOrAttribute = type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE ||
                                  type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE ||
                                  type == Dom::COMMENT_NODE || type == Dom::PROCESSING_INSTRUCTION_NODE;
    if (!childOrAttribute || group.byType[type].size() != 1) continue;
    const int32_t index = group.byType[type][0];
    const CPattern* match = templates[index]->GetMatch();
    for (int32_t k = 0; k < match->GetCount(); ++k)
      if (MatchesAllOfType(*match->GetAt(k), type)) group.allOfType[type] = index;
  }
  group.elementRuleByName.clear();
  group.attributeRuleByName.clear();
  if (group.byType[Dom::ELEMENT_NODE].empty())
    FindRulesByName(group.elementsByName, Xpath::CAxis::Child, templates, group.elementRuleByName);
  if (group.byType[Dom::ATTRIBUTE_NODE].empty())
    FindRulesByName(group.attributesByName, Xpath::CAxis::Attribute, templates, group.attributeRuleByName);
}

void CTemplateIndex::Build(const Core::XArray<Core::XInterface<CTemplate>>& templates) {
  m_defaultMode = CModeGroup();
  m_modes.clear();
  for (int32_t i = 0; i < templates.GetSize(); ++i) {
    const CTemplate& rule = *templates[i];
    const CPattern* match = rule.GetMatch();
    if (!match) continue;
    const CExpandedName* mode = rule.GetMode();
    CModeGroup& group = mode ? m_modes[CModeKey{mode->NamespaceUri(), mode->LocalName()}] : m_defaultMode;
    for (int32_t k = 0; k < match->GetCount(); ++k) AddAlternative(group, *match->GetAt(k), i);
  }
  FindRulesForAll(m_defaultMode, templates);
  for (auto& [mode, group] : m_modes) FindRulesForAll(group, templates);
}

const CTemplateIndex::CModeGroup* CTemplateIndex::FindGroup(const CExpandedName* mode) const {
  if (!mode) return &m_defaultMode;
  auto it = m_modes.find(CModeView{mode->NamespaceUri(), mode->LocalName()});
  return it == m_modes.end() ? nullptr : &it->second;
}

} // namespace XsltPrivate
