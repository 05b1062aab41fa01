#pragma once
// The result events a run-time context writes, forwarded to its output
// element stack. The run's own context and the view extension code has of
// it both write them; Owner::ForwardOutput(call) runs call on the stack with
// the owner's reporter of refused nodes in place and lets the stack's
// failures out as the owner reports them. The members are defined in
// OutputEventsImpl.h, instantiated where each owner is defined, so an event
// costs one call as it would written by hand.
#include <cstdint>

#include "core/String.h"
#include "core/StringHelpers.h"

namespace XsltPrivate {

class COutputElementStack;

template <class Owner, class Base>
class TOutputEvents : public Base {
public:
  using Base::Base;

  void StartDocument();
  void EndDocument();
  void StartElement(Core::StringView qualifiedName, Core::StringView namespaceUri);
  void EndElement();
  void StartAttribute(Core::StringView qualifiedName, Core::StringView namespaceUri);
  void EndAttribute();
  void StartNamespace(Core::StringView prefix);
  void EndNamespace();
  void Characters(const char16_t* text, int32_t length, bool disableOutputEscaping);
  // Text of any length, in pieces that the output's 31-bit counts hold.
  void Characters(Core::StringView text, bool disableOutputEscaping = false) {
    // Empty text still closes an open start tag.
    if (text.empty()) Characters(text.data(), 0, disableOutputEscaping);
    Core::ForEachPiece(text, [&](const char16_t* units, int32_t count) {
      Characters(units, count, disableOutputEscaping);
    });
  }
  void StartComment();
  void EndComment();
  void ProcessingInstruction(Core::StringView target, Core::StringView data);
};

} // namespace XsltPrivate
