/*
 * Dispatch picks the rule for the context's node and runs it. CDecision asks each module's
 * template index, principal first and then imports last to first, without matching any pattern:
 * one rule for all, candidates to try, or the built-in rule. Choose turns a decision into a
 * CChoice; only TryRules runs patterns, through FindTemplate and BestRule. Apply then runs the
 * built-in rule, the identity walk or the template. Choose must come before Apply because Apply
 * only reads the choice.
 */
#include "xslt/run/dispatch/Dispatch.h"

#include "core/WorkBudget.h"
#include "xslt/base/XsltException.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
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

// FindTemplate and FindImportedTemplate call each other, so the search goes down through nested
// imports.
CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                                CDecision* decided);

// The best rule of the module's candidates for the node: the highest
// priority, the later template of two with the same (and error 23).
CTemplate* BestRule(const CModulePlan& module, CContext& context, const Dom::XNode& node, CCandidates& candidates) {
  CTemplate* chosen = nullptr;
  bool ambiguous = false;
  {
    CRunMatchContext matchContext(context);
    const auto& templates = module.GetModule().GetTemplates();
    // Candidates come best first: the first match is the rule, and a
    // second rule matching at its priority is the conflict.
    int32_t chosenIndex = -1;
    // Read only once chosenIndex is set, so its starting value never counts.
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
    // Entries come in falling priority, then falling rule index. For example, with (priority 1,
    // rule 5) and (priority 1, rule 3) both matching, rule 5 is chosen first and rule 3 marks the
    // conflict.
    candidates.ForEach(run, [&](const CTemplateIndex::CEntry& entry) {
      if (chosenIndex >= 0) {
        if (entry.priority < best) return false;
        // Another alternative of the chosen template, such as another branch of a union pattern,
        // is not a conflict and is not matched.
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
  // This runs after the match context's block has closed; the chosen rule is still returned after
  // the report.
  if (ambiguous) context.ReportError(CXsltException::MultipleMatchingTemplateRules);
  return chosen;
}

// The best rule of the module, else of its imports; rules of different
// modules never clash. The module that decided dispatch has its candidates
// found already.
CTemplate* FindTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                        CDecision* decided) {
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return nullptr;
  CTemplate* chosen = nullptr;
  // The deciding module's candidates were gathered once for the decision and are reused here. Any
  // other module gathers its own.
  if (decided && decided->module == &module) {
    chosen = BestRule(module, context, node, decided->candidates);
  } else {
    CCandidates candidates(module.GetTemplateIndex(), mode, node.Get(), context.GetTopLevelContext()->GetModeCache());
    chosen = BestRule(module, context, node, candidates);
  }
  // Imports are searched only when this module has no matching rule.
  return chosen ? chosen : FindImportedTemplate(module, context, mode, decided);
}

CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode,
                                CDecision* decided) {
  const auto& imports = module.GetImports();
  // The loop walks from the last import to the first, which gives later imports precedence; with
  // no imports the result is null.
  for (size_t i = imports.size(); i-- > 0;)
    if (CTemplate* rule = FindTemplate(*imports[i], context, mode, decided)) return rule;
  return nullptr;
}

// Out of line, so that dispatch reaches it by a jump and a deep recursion
// does not carry the frames of both.
[[gnu::noinline]] void RunTemplate(CTemplate* rule, CContext& context, const CParamList& parameters) {
  context.RunInTemplateChild(rule, rule->BindsInItsContext(),
                             [&](CContext& child) { ExecuteTemplate(*rule, child, parameters); });
}

} // namespace

CDecision::CDecision(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node, CModeCache& modes)
    : kind(TryRules), module(&module), candidates(module.GetTemplateIndex(), mode, node, modes) {
  // A rule that matches the node whatever it is needs no pattern match, so the kind becomes
  // OneRule.
  if (const int32_t index = candidates.OneForAll(); index >= 0) {
    kind = OneRule;
    rule = module.GetModule().GetTemplates()[index].Get();
    return;
  }
  // With candidates present, the kind stays TryRules and the decision keeps this module.
  if (!candidates.None()) return;
  kind = BuiltInRule;
  const auto& imports = module.GetImports();
  // Each import's decision asks that import's own imports in turn. The loop stops at the first
  // decision that is not BuiltInRule.
  for (size_t i = imports.size(); kind == BuiltInRule && i-- > 0;) *this = CDecision(*imports[i], mode, node, modes);
}

CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode, CDecision& decision) {
  CTemplate* rule = decision.rule;
  // For OneRule, rule is the decided template; for BuiltInRule it is null, which Apply treats as
  // the built-in rule.
  if (decision.kind == TryRules) rule = FindTemplate(principal, context, mode, &decision);
  // A skipped empty rule still counts a nesting level, and the choice is marked done.
  if (rule && SkipEmptyRule(rule, context)) return {nullptr, true};
  return {rule, false};
}

namespace {

// Out of line, so that dispatch keeps a small frame of its own.
[[gnu::noinline]] CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode) {
  Dom::XNode node = context.GetCurrentNode();
  // With no current node, the decision has no module, FindTemplate returns null, and the built-in
  // rule applies.
  CDecision decision = node ? CDecision(principal, mode, node.Get(), context.GetTopLevelContext()->GetModeCache())
                            : CDecision(TryRules);
  return Choose(principal, context, mode, decision);
}

} // namespace

void Apply(const CModulePlan& principal, CContext& context, const CExpandedName* mode, const CParamList& parameters,
           CChoice choice) {
  if (choice.done) return;
  if (!choice.rule) {
    ApplyBuiltInRule(context, mode);
    return;
  }
  // When CopyByIdentity returns false it has written nothing, so the template is run normally.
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
  // The search starts at the module's imports, not the module itself; with no decision, every
  // module gathers its own candidates.
  if (CTemplate* rule =
          FindImportedTemplate(context.GetTopLevelContext()->GetPlan().GetModulePlan(module), context, mode, nullptr)) {
    CParamList none;
    RunTemplate(rule, context, none);
  } else {
    ApplyBuiltInRule(context, mode);
  }
}

} // namespace XsltPrivate
