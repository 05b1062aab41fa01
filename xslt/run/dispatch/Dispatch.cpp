#include "xslt/run/dispatch/Dispatch.h"

#include "core/WorkBudget.h"
#include "xslt/base/XsltException.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/ContextChildren.h"
#include "xslt/run/data/KeyRuleSets.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/RunMatchContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/run/instructions/TemplateExecute.h"
#include "xslt/stylesheet/Template.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                                CTemplateIndex::CLookUp& lookUp);

// The best rule of the module: the highest priority, the later template of
// two with the same (and error 23); rules of different modules never clash.
CTemplate* FindTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                        CTemplateIndex::CLookUp& lookUp) {
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return nullptr;
  CTemplate* chosen = nullptr;
  bool ambiguous = false;
  {
    CRunMatchContext matchContext(context);
    const auto& templates = module.GetModule().GetTemplates();
    // Candidates come best first: the first match is the rule, and a
    // second rule matching at its priority is the conflict.
    int32_t chosenIndex = -1;
    double best = 0;
    struct CRun {
      CContext& context;
      const Dom::XNode& node;
      const CTemplateIndex::CList* Keys(const CTemplateIndex::CKeyRules& rules) {
        return context.GetTopLevelContext()->GetKeyRuleSets()->Find(rules, node.Get(),
                                                                    *context.GetTopLevelContext()->GetDataSet());
      }
      bool Id(Core::String& id) { return context.GetTopLevelContext()->GetDataSet()->GetId(node, id); }
    } run{context, node};
    module.GetTemplateIndex().ForEachCandidate(mode, node.Get(), lookUp, run, [&](const CTemplateIndex::CEntry& entry) {
      if (chosenIndex >= 0) {
        if (entry.priority < best) return false;
        if (entry.rule == chosenIndex) return true;
      }
      if (!entry.alternative->Match(matchContext, node)) return true;
      if (chosenIndex >= 0) {
        ambiguous = true;
        return false;
      }
      chosenIndex = entry.rule;
      best = entry.priority;
      return true;
    });
    if (chosenIndex >= 0) chosen = templates[chosenIndex].Get();
  }
  if (ambiguous) context.ReportError(CXsltException::MultipleMatchingTemplateRules);
  return chosen ? chosen : FindImportedTemplate(module, context, mode, lookUp);
}

CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                                CTemplateIndex::CLookUp& lookUp) {
  const auto& imports = module.GetImports();
  for (size_t i = imports.size(); i-- > 0;)
    if (CTemplate* rule = FindTemplate(*imports[i], context, mode, lookUp)) return rule;
  return nullptr;
}

// Out of line, so that dispatch reaches it by a jump and a deep recursion
// does not carry the frames of both.
[[gnu::noinline]] void RunTemplate(CTemplate* rule, CContext& context, const CParamList& parameters) {
  CContextChildren::RunInTemplateChild(context, rule, rule->BindsLocally(),
                                       [&](CContext& child) { ExecuteTemplate(*rule, child, parameters); });
}

} // namespace

EDecision Decide(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node, CTemplate*& rule,
                 CTemplateIndex::CLookUp& lookUp) {
  int32_t index = -1;
  switch (module.GetTemplateIndex().Candidacy(mode, node, lookUp, index)) {
  case CTemplateIndex::OneForAll:
    rule = module.GetModule().GetTemplates()[index].Get();
    return OneRule;
  case CTemplateIndex::SomeCandidates:
    return TryRules;
  case CTemplateIndex::NoCandidate:
    break;
  }
  const auto& imports = module.GetImports();
  for (size_t i = imports.size(); i-- > 0;) {
    EDecision decision = Decide(*imports[i], mode, node, rule, lookUp);
    if (decision != BuiltInRule) return decision;
  }
  return BuiltInRule;
}

CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode, EDecision decision,
               CTemplate* rule, CTemplateIndex::CLookUp& lookUp) {
  if (decision == TryRules) rule = FindTemplate(principal, context, mode, lookUp);
  if (rule && SkipEmptyRule(rule, context)) return {nullptr, true};
  return {rule, false};
}

namespace {

// Out of line, so that dispatch keeps a small frame of its own.
[[gnu::noinline]] CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode) {
  CTemplate* rule = nullptr;
  EDecision decision = TryRules;
  CTemplateIndex::CLookUp lookUp(context.GetTopLevelContext()->GetModeCache());
  if (Dom::XNode node = context.GetCurrentNode()) decision = Decide(principal, mode, node.Get(), rule, lookUp);
  return Choose(principal, context, mode, decision, rule, lookUp);
}

} // namespace

void Apply(const CModulePlan& principal, CContext& context, const CExpandedName* mode, const CParamList& parameters,
           CChoice choice) {
  if (choice.done) return;
  if (!choice.rule) {
    ApplyBuiltInRule(context, mode);
    return;
  }
  if (const CIdentityParts* parts = context.GetTopLevelContext()->GetPlan().GetIdentityParts(*choice.rule);
      parts && CopyByIdentity(principal, *parts, choice.rule, context, mode))
    return;
  RunTemplate(choice.rule, context, parameters);
}

void ApplyTemplates(const CModulePlan& principal, CContext& context, const CExpandedName* mode,
                    const CParamList& parameters) {
  Apply(principal, context, mode, parameters, Choose(principal, context, mode));
}

void ApplyImports(CContext& context, const CStylesheet& module, const CExpandedName* mode) {
  CTemplateIndex::CLookUp lookUp(context.GetTopLevelContext()->GetModeCache());
  if (CTemplate* rule =
          FindImportedTemplate(context.GetTopLevelContext()->GetPlan().GetModulePlan(module), context, mode, lookUp)) {
    CParamList none;
    RunTemplate(rule, context, none);
  } else {
    ApplyBuiltInRule(context, mode);
  }
}

} // namespace XsltPrivate
