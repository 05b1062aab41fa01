/*
 * Matches template rules against a node and runs them. Each run spends call work, enters a nesting
 * level that it leaves on every exit, binds parameters from the caller's list, then executes the
 * content. ExecuteTemplate first sets the current template rule, and CallTemplate leaves it as it
 * is. Matching tries each alternative of the rule's pattern, skipping those whose name hash rules
 * the node out.
 */
#include "xslt/run/instructions/TemplateExecute.h"

#include "core/WorkBudget.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/KeptNodeSet.h"
#include "xslt/stylesheet/patterns/MatchContext.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/run/instructions/Execute.h"

namespace XsltPrivate {

namespace {

void Run(const CTemplate& rule, CContext& context, const CParamList& parameters) {
  Core::SpendWork(Core::kCallWork);
  CTopLevelContext* run = context.GetTopLevelContext();
  // Too deep nesting is fatal, naming the template or, for an unnamed rule, the current stylesheet
  // element.
  if (!run->EnterNesting()) {
    CExpandedName* name = rule.GetName();
    context.ThrowError(Xslt::CXsltException::RecursionTooDeep,
                       name ? name->LocalName() : context.GetCurrentStylesheetElement()->GetNodeName());
  }
  // The destructor leaves the nesting level even when binding or content throws, keeping
  // EnterNesting and LeaveNesting paired.
  struct CLeave {
    CTopLevelContext* run;
    ~CLeave() { run->LeaveNesting(); }
  } leave{run};
  BindTemplateParams(rule, context, parameters);
  ExecuteInstructions(rule.GetContent(), context);
}

} // namespace

bool MatchTemplate(const CTemplate& rule, CMatchContext& matchContext, const CExpandedName* mode, double& priority) {
  CPattern* match = rule.GetMatch();
  if (!match || !SameName(rule.GetMode(), mode)) return false;
  Dom::XNode node = matchContext.GetCurrentNode();
  if (!node) return false;
  int32_t nameHash = matchContext.GetNameHash();
  bool matched = false;
  double best = 0;
  for (int32_t i = 0, n = match->GetCount(); i < n; ++i) {
    CLocationPathPattern* alternative = match->GetAt(i);
    int32_t hash = alternative->GetNameHash();
    // A negative hash fits any name; a different non-negative hash cannot match, so Match is
    // skipped.
    if (hash >= 0 && hash != nameHash) continue;
    if (!alternative->Match(matchContext, node)) continue;
    // A rule's own priority holds for every alternative, so the first match ends the search.
    if (rule.HasPriority()) {
      priority = rule.GetPriority();
      return true;
    }
    double p = alternative->GetDefaultPriority();
    // Otherwise the highest default priority among matching alternatives wins: if alternatives
    // with 0 and 0.5 both match, priority is 0.5.
    if (!matched || p > best) best = p;
    matched = true;
  }
  if (matched) priority = best;
  return matched;
}

void ExecuteTemplate(CTemplate& rule, CContext& context, const CParamList& parameters) {
  context.SetCurrentTemplateRule(&rule);
  Run(rule, context, parameters);
}

void CallTemplate(const CTemplate& rule, CContext& context, const CParamList& parameters) {
  // No current template rule is set here.
  Run(rule, context, parameters);
}

void BindTemplateParams(const CTemplate& rule, CContext& context, const CParamList& parameters) {
  // The body has not begun: its instructions' child serves the defaults.
  const Core::XArray<Core::XInterface<CParam>>& params = rule.GetParams();
  for (int32_t i = 0, n = params.GetSize(); i < n; ++i) {
    CParam* param = params[i].Get();
    // A value given by the caller that is bound as it is needs no scope of
    // its own: nothing is evaluated. A name bound twice takes the long way,
    // which reports it at the parameter.
    CExpandedName* name = param->GetName();
    Xpath::CValue* given = parameters.Find(name->NamespaceUri(), name->LocalName());
    if (given && IsKeptAsItIs(given) && context.BindVariable(name, given)) continue;
    RunElement(context, *param, false, [&](CContext& at) { param->Bind(at, given); });
  }
}

} // namespace XsltPrivate
