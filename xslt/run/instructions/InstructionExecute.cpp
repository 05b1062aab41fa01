#include <array>
#include <cassert>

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

namespace {

template <class T>
void Execute(CInstruction& instruction, CContext& context) {
  static_cast<T&>(instruction).Execute(context);
}

using CExecute = void (*)(CInstruction&, CContext&);

// Each kind's Execute, by kind; a kind left out does not compile.
constexpr auto kExecute = [] {
  std::array<CExecute, size_t(EInstructionKind::Count)> table{};
  // Whether a kind is set is kept apart: the sanitizers' builds cannot compare
  // a function's address in a constant expression.
  std::array<bool, size_t(EInstructionKind::Count)> given{};
  auto set = [&table, &given](EInstructionKind kind, CExecute execute) {
    table[size_t(kind)] = execute;
    given[size_t(kind)] = true;
  };
  set(EInstructionKind::ApplyImports, &Execute<CApplyImports>);
  set(EInstructionKind::ApplyTemplates, &Execute<CApplyTemplates>);
  set(EInstructionKind::Attribute, &Execute<CAttribute>);
  set(EInstructionKind::CallTemplate, &Execute<CCallTemplate>);
  set(EInstructionKind::Choose, &Execute<CChoose>);
  set(EInstructionKind::Comment, &Execute<CComment>);
  set(EInstructionKind::Copy, &Execute<CCopy>);
  set(EInstructionKind::CopyOf, &Execute<CCopyOf>);
  set(EInstructionKind::Element, &Execute<CElement>);
  set(EInstructionKind::Extension, &Execute<CExtensionInstruction>);
  set(EInstructionKind::Fallback, &Execute<CFallback>);
  set(EInstructionKind::ForEach, &Execute<CForEach>);
  set(EInstructionKind::If, &Execute<CIf>);
  set(EInstructionKind::Message, &Execute<CMessage>);
  set(EInstructionKind::Number, &Execute<CNumber>);
  set(EInstructionKind::ProcessingInstruction, &Execute<CProcessingInstruction>);
  set(EInstructionKind::Text, &Execute<CText>);
  set(EInstructionKind::Unrecognized, &Execute<CUnrecognizedInstruction>);
  set(EInstructionKind::ValueOf, &Execute<CValueOf>);
  set(EInstructionKind::Variable, &Execute<CVariable>);
  for (bool isGiven : given)
    if (!isGiven) throw "an instruction kind without Execute";
  return table;
}();

} // namespace

void ExecuteInstruction(CInstruction& instruction, CContext& context) {
  kExecute[size_t(instruction.GetKind())](instruction, context);
}

void ExecuteInstructions(const CContentList& content, CContext& context) {
  // Contexts that keep their documents past their end run no content lists
  // themselves (a fragment's content runs in a child of its own): nothing a
  // lone instruction loads in its list's context is kept longer.
  bool alone = content.GetSize() == 1;
  assert(!alone || content[0]->BindsInItsContext() ||
         !(context.GetFlags() & (CContext::DocumentsForEnclosingScope | CContext::DocumentsForRun)));
  for (int32_t i = 0, n = content.GetSize(); i < n; ++i) {
    CInstruction& instruction = *content[i];
    Core::SpendWork(Core::kCallWork);
    RunElement(context, instruction, alone, [&](CContext& at) { ExecuteInstruction(instruction, at); });
  }
}

void CUnrecognizedInstruction::Execute(CContext& context) {
  if (IsContentEmpty(m_fallbacks)) {
    if (m_xsltElement) context.ThrowError(Xslt::CXsltException::InvalidInstruction);
    context.ThrowError(Xslt::CXsltException::UnsupportedFeature, u"extension element", GetNodeName());
  }
  ExecuteInstructions(m_fallbacks, context);
}

} // namespace XsltPrivate
