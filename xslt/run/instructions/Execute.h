#pragma once
// Running compiled instructions: each class's Execute, reached by the
// instruction's kind.
#include "xslt/stylesheet/Instruction.h"

namespace XsltPrivate {

class CContext;

void ExecuteInstruction(CInstruction& instruction, CContext& context);

// Runs a content list: each instruction in its own child context (the
// instruction as current stylesheet element, no fresh variable table), whose
// scope ends after the instruction. An exception stops the list.
void ExecuteInstructions(const CContentList& content, CContext& context);

} // namespace XsltPrivate
