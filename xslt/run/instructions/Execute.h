#pragma once
// Running compiled instructions: each class's Execute, reached by the
// instruction's kind, and where each element of the stylesheet runs.
#include <utility>

#include "xslt/run/context/Context.h"
#include "xslt/stylesheet/Instruction.h"

namespace XsltPrivate {

// Where an element runs, and so which element its errors name and which
// scope its variables and documents end with. An element that binds nothing
// in its context (BindsInItsContext) runs in the context that runs it, as
// itself (CContext::CRunAs), where that context keeps nothing apart from it
// (alone): the lone instruction of a content list and a branch of a choice,
// whose contexts end with them, and a selected xsl:with-param, whose value
// must outlive it in the call's context anyway. Any other element runs in
// the child that context keeps for what it runs, with a scope of the
// variable table of its own when it binds. Returns what body returns.
// (A choice follows the rule for its branches itself: each test runs as its
// branch, and the content of a branch that binds nothing runs in the
// choice's context as its last step, each instruction as itself.)
template <class Body>
decltype(auto) RunElement(CContext& context, CStylesheetElement& element, bool alone, Body&& body) {
  if (alone && !element.BindsInItsContext()) {
    CContext::CRunAs as(context, &element);
    return body(context);
  }
  return context.RunInChild(&element, element.BindsInItsContext(), std::forward<Body>(body));
}

void ExecuteInstruction(CInstruction& instruction, CContext& context);

// Runs a content list, each instruction where RunElement has it. An
// exception stops the list.
void ExecuteInstructions(const CContentList& content, CContext& context);

} // namespace XsltPrivate
