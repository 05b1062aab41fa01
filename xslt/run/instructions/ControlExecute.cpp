#include "core/WorkBudget.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/run/instructions/SelectedNodes.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"
#include "xslt/run/instructions/Execute.h"

namespace XsltPrivate {

void CForEach::Execute(CContext& context) {
  bool fromTree = false;
  const CDirectSelect* direct = context.GetTopLevelContext()->GetPlan().GetDirectSelect(*this);
  Core::XInterface<Xpath::CIterator> nodes = SelectNodes(context, m_select.Get(), m_sorts, direct, &fromTree);
  Core::XInterface<CContext> list = ListContext(context, nodes.Get(), fromTree);
  // xsl:apply-imports has no current template rule inside the body.
  list->SetCurrentTemplateRule(nullptr);
  try {
    for (Dom::XNode node = nodes->GetNode(); node; node = NextNode(context, *nodes)) {
      Core::SpendWork(Core::kCallWork);
      // Variables bound in the body, and documents loaded there, live for
      // one node; a kept list keeps the body's context too.
      list->RunInChild(this, m_bindsLocally, [&](CContext& body) { ExecuteInstructions(m_content, body); });
    }
  } catch (...) {
    context.ForgetRuleChild(list.Get());
    throw;
  }
  list->EndScope();
}

void CIf::Execute(CContext& context) {
  if (context.EvaluateTest(m_test.Get())) ExecuteInstructions(m_content, context);
}

void CChoose::Execute(CContext& context) {
  CStylesheetElement* branch = m_otherwise.Get();
  const CContentList* content = m_otherwise ? &m_otherwise->GetContent() : nullptr;
  for (int32_t i = 0, n = m_whens.GetSize(); i < n; ++i) {
    CWhen& when = *m_whens[i];
    CContext::CRunAs as(context, &when);
    if (context.EvaluateTest(when.GetTest())) {
      branch = &when;
      content = &when.GetContent();
      break;
    }
  }
  if (!branch) return;
  // The branch runs where RunElement has it run, alone: one that binds
  // nothing in the choice's context, which ends with it. Each instruction of
  // its content runs as itself, so that content runs there as the choice's
  // last step, and a recursion through a choice holds no frame of it.
  if (branch->BindsInItsContext())
    context.RunInChild(branch, true, [&](CContext& child) { ExecuteInstructions(*content, child); });
  else
    ExecuteInstructions(*content, context);
}

void CMessage::Execute(CContext& context) {
  Core::XInterface<COutputElementStack> output(
      new COutputElementStack(context.GetTopLevelContext()->GetImplementation()->GetMessageHandler()));
  Core::XInterface<CContext> capture(new CContext(context, output.Get()));
  // The message goes to its own stream: written inside xsl:attribute or
  // xsl:comment, its elements still give their text.
  capture->ClearTextOnly();
  capture->StartDocument();
  ExecuteInstructions(m_content, *capture);
  capture->EndDocument();
  capture->EndScope();
  if (m_terminate) context.ThrowError(Xslt::CXsltException::ProcessingTerminated);
}

void CFallback::Execute(CContext& context) { ExecuteInstructions(m_content, context); }

} // namespace XsltPrivate
