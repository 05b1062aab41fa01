/*
 * Defines each event member of TOutputEvents as one forwarding call. The macro casts this to
 * Owner, so Owner must derive from TOutputEvents and provide ForwardOutput, which takes a callable
 * on COutputElementStack&. The lambda captures the arguments by reference and makes the same call
 * on the stack it is handed.
 */
#pragma once
// The members of TOutputEvents, for the files that instantiate it.
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/run/output/OutputEvents.h"

namespace XsltPrivate {

// signature is the member's declaration as it appears in the class, and call is the stack method
// with the argument names; a signature that matches no declared member fails to compile.
#define KELTO_OUTPUT_EVENT(signature, call)                                            \
  template <class Owner, class Base>                                                   \
  void TOutputEvents<Owner, Base>::signature {                                         \
    static_cast<Owner*>(this)->ForwardOutput([&](COutputElementStack& stack) { stack.call; }); \
  }

// The StringView overload of Characters is defined in the class and reaches the stack through the
// three-argument member below, so it needs no entry here.
KELTO_OUTPUT_EVENT(StartDocument(), StartDocument())
KELTO_OUTPUT_EVENT(EndDocument(), EndDocument())
KELTO_OUTPUT_EVENT(StartElement(Core::StringView qualifiedName, Core::StringView namespaceUri),
                   StartElement(qualifiedName, namespaceUri))
KELTO_OUTPUT_EVENT(EndElement(), EndElement())
KELTO_OUTPUT_EVENT(StartAttribute(Core::StringView qualifiedName, Core::StringView namespaceUri),
                   StartAttribute(qualifiedName, namespaceUri))
KELTO_OUTPUT_EVENT(EndAttribute(), EndAttribute())
KELTO_OUTPUT_EVENT(StartNamespace(Core::StringView prefix), StartNamespace(prefix))
KELTO_OUTPUT_EVENT(EndNamespace(), EndNamespace())
KELTO_OUTPUT_EVENT(Characters(const char16_t* text, int32_t length, bool disableOutputEscaping),
                   Characters(text, length, disableOutputEscaping))
KELTO_OUTPUT_EVENT(StartComment(), StartComment())
KELTO_OUTPUT_EVENT(EndComment(), EndComment())
KELTO_OUTPUT_EVENT(ProcessingInstruction(Core::StringView target, Core::StringView data),
                   ProcessingInstruction(target, data))

#undef KELTO_OUTPUT_EVENT

} // namespace XsltPrivate
