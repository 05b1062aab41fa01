#include <cassert>

#include "core/WorkBudget.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/run/instructions/TemplateExecute.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/run/instructions/SelectedNodes.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/instructions/Execute.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

// Selected values in a row share one XPath context, given back before a
// fragment, whose content runs in a child and may evaluate in turn.
void EvaluateWithParams(const CWithParamList& params, CContext& context, CParamList& parameters) {
  if (params.GetSize() == 0) return;
  Core::XInterface<Xpath::CContext> xpath;
  for (int32_t i = 0, n = params.GetSize(); i < n; ++i) {
    CWithParam& param = *params[i];
    Xpath::CExpr* select = param.GetSelect();
    if (!select) context.GiveBackXpathContext(xpath);
    // What a value is computed from stays in the instruction's scope, which
    // outlives the called templates that bind it.
    Core::XInterface<Xpath::CValue> value = RunElement(context, param, true, [&](CContext& at) {
      if (select) return at.EvaluateNext(select, xpath);
      // A fragment binds: this is a child, whose documents pass to the call's.
      assert(&at != &context);
      at.KeepDocumentsForEnclosingScope();
      return param.Evaluate(at);
    });
    parameters.Add(param.GetName(), value.Get());
  }
  context.GiveBackXpathContext(xpath);
}

} // namespace

Core::XInterface<Xpath::CValue> CWithParam::Evaluate(CContext& context) const { return m_definition.Evaluate(context); }

void CApplyTemplates::Execute(CContext& context) {
  const CStylesheetPlan& plan = context.GetTopLevelContext()->GetPlan();
  bool fromTree = false;
  Core::XInterface<Xpath::CIterator> nodes =
      SelectNodes(context, m_select.Get(), m_sorts, plan.GetDirectSelect(*this), &fromTree);
  CParamList parameters(context.GetTopLevelContext()->GetParamStack());
  EvaluateParams(context, parameters);
  Core::XInterface<CContext> list = ListContext(context, nodes.Get(), fromTree);
  try {
    for (Dom::XNode node = nodes->GetNode(); node; node = NextNode(context, *nodes)) {
      Core::SpendWork(Core::kCallWork);
      ApplyTemplates(plan.GetPrincipal(), *list, m_mode.Get(), parameters);
    }
  } catch (...) {
    // Unwound, a kept list ends here, before its parent, as a new one does.
    context.ForgetRuleChild(list.Get());
    throw;
  }
  list->EndScope();
}

void CApplyTemplates::EvaluateParams(CContext& context, CParamList& parameters) const {
  EvaluateWithParams(m_params, context, parameters);
}

void CCallTemplate::Execute(CContext& context) {
  CTemplate* called = context.GetTopLevelContext()->GetPlan().GetCalledTemplate(*this);
  if (!called)
    context.ThrowError(Xslt::CXsltException::NamedTemplateNotFound, m_name->NamespaceUri(), m_name->LocalName());
  CParamList parameters(context.GetTopLevelContext()->GetParamStack());
  EvaluateParams(context, parameters);
  // A fresh variable table: the caller's local variables are out of sight.
  context.RunInTemplateChild(called, called->BindsInItsContext(),
                             [&](CContext& body) { CallTemplate(*called, body, parameters); });
}

void CCallTemplate::EvaluateParams(CContext& context, CParamList& parameters) const {
  EvaluateWithParams(m_params, context, parameters);
}

void CApplyImports::Execute(CContext& context) {
  CTemplate* rule = context.GetCurrentTemplateRule();
  if (!rule) context.ThrowError(Xslt::CXsltException::CurrentTemplateRuleIsNull);
  ApplyImports(context, *rule->GetModule(), rule->GetMode());
}

} // namespace XsltPrivate
