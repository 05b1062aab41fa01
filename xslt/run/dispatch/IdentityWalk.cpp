// The identity walk: an element the identity rule was chosen for is copied
// as xsl:copy-of copies it, as far as no other rule can match a node of it.
#include <vector>

#include "core/WorkBudget.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/run/instructions/CopyNodes.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"

namespace XsltPrivate {

namespace {

// Whether dispatch chooses the rule for the node without trying a pattern:
// the first module with a candidate has the rule as its only one, matching
// every node of the kind (the identity rule matches every attribute and
// child node, so the modules dispatch would ask after it never count).
bool OnlyCandidate(const CModulePlan& principal, const CExpandedName* mode, const Dom::CNode* node,
                   const CTemplate* rule, CModeCache& modes) {
  CDecision decision(principal, mode, node, modes);
  return decision.kind == OneRule && decision.rule == rule;
}

bool AttributesOnlyFor(const CModulePlan& principal, const CExpandedName* mode, const Dom::CNode* element,
                       const CTemplate* rule, CModeCache& modes) {
  for (int32_t i = 0, n = element->AttributeCount(); i < n; ++i)
    if (!OnlyCandidate(principal, mode, element->AttributeAt(i), rule, modes)) return false;
  return true;
}

// An element the walk below is in, and the contexts the identity rule's
// instantiation would have made for it, made when one of its nodes goes
// through dispatch.
struct CIdentityLevel {
  const Dom::CNode* element;
  const Dom::CNode* next;  // the child to visit next
  Core::XInterface<CContext> body, copy, apply;
  Core::XInterface<Xpath::CIterator> nodes;
  Core::XInterface<CContext> list;

  void End() {
    if (!list) return;
    list->EndScope();
    apply->EndScope();
    copy->EndScope();
    body->EndScope();
  }
};

} // namespace

// The identity rule was chosen for the context's element: the element is
// copied as xsl:copy-of copies it, with the same events the rule would
// make, as far as no other rule can match a node of it. A node that some
// other rule may match goes through dispatch in the contexts the rule
// would have made for it, and the walk goes on after it. False, writing
// nothing, when another rule may match an attribute of the element itself.
[[gnu::noinline]] bool CopyByIdentity(const CModulePlan& principal, const CIdentityParts& parts, CTemplate* rule,
                                      CContext& context, const CExpandedName* mode) {
  Dom::XNode root = context.GetCurrentNode();
  CTopLevelContext* run = context.GetTopLevelContext();
  CModeCache& modes = run->GetModeCache();
  if (!root || root->GetNodeType() != Dom::ELEMENT_NODE || context.IsTextOnly() ||
      !AttributesOnlyFor(principal, mode, root.Get(), rule, modes))
    return false;
  // Dispatch from inside nests as the rule's instantiation would; at the
  // limit the rule runs and fails as it does.
  if (!run->EnterNesting()) return false;
  struct CLeave {
    CTopLevelContext* run;
    ~CLeave() { run->LeaveNesting(); }
  } leave{run};
  std::vector<CIdentityLevel> levels;
  auto enter = [&](const Dom::CNode* element) {
    CopyElementStart(element, context);
    for (int32_t i = 0, n = element->AttributeCount(); i < n; ++i) CopyLeafNode(element->AttributeAt(i), context);
    levels.push_back({element, element->FirstChild(), {}, {}, {}, {}, {}});
  };
  CParamList none;
  try {
    enter(root.Get());
    while (!levels.empty()) {
      CIdentityLevel& level = levels.back();
      const Dom::CNode* child = level.next;
      if (!child) {
        level.End();
        levels.pop_back();
        context.EndElement();
        continue;
      }
      level.next = child->NextSibling();
      CDecision decision(principal, mode, child, modes);
      if (decision.kind == OneRule && decision.rule == rule) {
        if (child->GetNodeType() != Dom::ELEMENT_NODE) {
          CopyLeafNode(child, context);
          continue;
        }
        if (AttributesOnlyFor(principal, mode, child, rule, modes)) {
          enter(child);
          continue;
        }
      }
      if (!level.list) {
        level.body = new CContext(context, rule, true);
        level.body->SetCurrentTemplateRule(rule);
        level.copy = new CContext(*level.body, parts.copy, false);
        level.apply = new CContext(*level.copy, parts.apply, false);
        level.nodes = parts.select->Iterate(Dom::XNode(const_cast<Dom::CNode*>(level.element)));
        level.list = new CContext(*level.apply, level.nodes.Get());
      }
      while (level.nodes->GetNode().Get() != child) level.nodes->Next();
      Core::SpendWork(Core::kCallWork);
      // Decided already: dispatch goes on from the decision.
      Apply(principal, *level.list, mode, none, Choose(principal, *level.list, mode, decision));
    }
  } catch (...) {
    // Inner scopes end first.
    while (!levels.empty()) levels.pop_back();
    throw;
  }
  return true;
}

} // namespace XsltPrivate
