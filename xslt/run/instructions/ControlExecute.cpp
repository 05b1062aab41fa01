#include "core/WorkBudget.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/run/instructions/SelectedNodes.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/ContextChildren.h"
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
    // A kept list keeps the body's context too.
    Core::XInterface<CContext> holder = CContextChildren::TakeInstructionChild(*list);
    for (Dom::XNode node = nodes->GetNode(); node; node = NextNode(context, *nodes)) {
      Core::SpendWork(Core::kCallWork);
      // Variables bound in the body live for one node.
      CContext& body = CContextChildren::ChildFor(holder, *list, this, m_bindsLocally);
      ExecuteInstructions(m_content, body);
      body.EndScope();
    }
    CContextChildren::KeepInstructionChild(*list, std::move(holder));
  } catch (...) {
    CContextChildren::ForgetRuleChild(context, list.Get());
    throw;
  }
  list->EndScope();
}

void CIf::Execute(CContext& context) {
  if (context.EvaluateTest(m_test.Get())) ExecuteInstructions(m_content, context);
}

bool CWhen::ExecuteIfTrue(CContext& context) const {
  if (!context.EvaluateTest(m_test.Get())) return false;
  ExecuteInstructions(m_content, context);
  return true;
}

void COtherwise::Execute(CContext& context) const { ExecuteInstructions(m_content, context); }

namespace {

// Runs a branch of a choice. A branch that binds has a child of its own, the
// one kept from the last time: a recursion through a choice keeps its
// contexts from one descent to the next. Any other runs in the choice's
// context, moved to it: nothing it runs binds there, and the documents it
// loads end with that context. The choice's own child ends after it; a
// list's context that ran the choice as its lone instruction is moved back.
template <class Branch, class Run>
bool RunBranch(CContext& context, Branch* branch, Run run) {
  if (!branch->BindsLocally()) {
    CContextChildren::MoveTo(context, branch);
    return run(context);
  }
  Core::XInterface<CContext> holder = CContextChildren::TakeInstructionChild(context);
  CContext& child = CContextChildren::ChildFor(holder, context, branch);
  bool done = run(child);
  child.EndScope();
  CContextChildren::KeepInstructionChild(context, std::move(holder));
  return done;
}

} // namespace

void CChoose::Execute(CContext& context) {
  bool done = false;
  for (int32_t i = 0, n = m_whens.GetSize(); i < n && !done; ++i)
    done = RunBranch(context, m_whens[i].Get(), [&](CContext& branch) { return m_whens[i]->ExecuteIfTrue(branch); });
  if (!done && m_otherwise) RunBranch(context, m_otherwise.Get(), [&](CContext& branch) {
      m_otherwise->Execute(branch);
      return true;
    });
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
