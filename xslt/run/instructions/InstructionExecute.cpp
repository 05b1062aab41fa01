#include "core/Interface.h"
#include "core/WorkBudget.h"
#include "xslt/run/instructions/Execute.h"
#include "xslt/stylesheet/ExtensionInstruction.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/Number.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/run/context/Context.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

void ExecuteInstruction(CInstruction& instruction, CContext& context) {
  switch (instruction.GetKind()) {
#define KELTO_EXECUTE(kind, type)                                                                                     \
  case EInstructionKind::kind:                                                                                       \
    return static_cast<type&>(instruction).Execute(context);
    KELTO_EXECUTE(ApplyImports, CApplyImports)
    KELTO_EXECUTE(ApplyTemplates, CApplyTemplates)
    KELTO_EXECUTE(Attribute, CAttribute)
    KELTO_EXECUTE(CallTemplate, CCallTemplate)
    KELTO_EXECUTE(Choose, CChoose)
    KELTO_EXECUTE(Comment, CComment)
    KELTO_EXECUTE(Copy, CCopy)
    KELTO_EXECUTE(CopyOf, CCopyOf)
    KELTO_EXECUTE(Element, CElement)
    KELTO_EXECUTE(Extension, CExtensionInstruction)
    KELTO_EXECUTE(Fallback, CFallback)
    KELTO_EXECUTE(ForEach, CForEach)
    KELTO_EXECUTE(If, CIf)
    KELTO_EXECUTE(Message, CMessage)
    KELTO_EXECUTE(Number, CNumber)
    KELTO_EXECUTE(ProcessingInstruction, CProcessingInstruction)
    KELTO_EXECUTE(Text, CText)
    KELTO_EXECUTE(Unrecognized, CUnrecognizedInstruction)
    KELTO_EXECUTE(ValueOf, CValueOf)
    KELTO_EXECUTE(Variable, CVariable)
#undef KELTO_EXECUTE
  }
}

void ExecuteInstructions(const CContentList& content, CContext& context) {
  // Unwound, the child ends with the holder, before its parent.
  Core::XInterface<CContext> holder = context.TakeInstructionChild();
  for (int32_t i = 0, n = content.GetSize(); i < n; ++i) {
    CInstruction* instruction = content[i].Get();
    Core::SpendWork(Core::kCallWork);
    CContext& child = CContext::ChildFor(holder, context, instruction);
    ExecuteInstruction(*instruction, child);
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
