#include "core/Interface.h"
#include "core/WorkBudget.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/run/context/Context.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

void ExecuteInstructions(const CContentList& content, CContext& context) {
  // Unwound, the child ends with the holder, before its parent.
  Core::XInterface<CContext> holder = context.TakeInstructionChild();
  for (int32_t i = 0, n = content.GetSize(); i < n; ++i) {
    CInstruction* instruction = content[i].Get();
    Core::SpendWork(Core::kCallWork);
    CContext& child = CContext::ChildFor(holder, context, instruction);
    instruction->Execute(child);
    child.EndScope();
  }
  context.KeepInstructionChild(std::move(holder));
}

void CUnrecognizedInstruction::Execute(CContext& context) {
  if (IsContentEmpty(m_fallbacks)) {
    if (m_xsltElement) context.ThrowError(Xslt::CXsltException::InvalidInstruction);
    context.ThrowError(Xslt::CXsltException::UnsupportedFeature, u"extension element", GetNodeName());
  }
  ExecuteInstructions(m_fallbacks, context);
}

} // namespace XsltPrivate
