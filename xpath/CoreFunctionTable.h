#pragma once
// What the engine knows of each of the 27 core functions, in one table: the
// library registers them from it, a call checks its arguments against it,
// and the analysis of expressions reads from it which calls depend on the
// context and which values they give. A call of a core name without a
// prefix is bound to its row when the expression is compiled.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Context.h"
#include "xpath/Function.h"
#include "xpath/Value.h"

namespace XpathPrivate {

// What of the context a call reads besides its arguments.
enum class ECoreContext : uint8_t {
  None,
  NodeWithoutArgument,  // the context node when the optional argument is absent
  Node,                 // the context node (lang, and the document of id)
  Position,
  Size,
};

// The values of a core call's arguments, in source order.
using CCoreArguments = std::span<const Core::XInterface<Xpath::CValue>>;

struct CCoreFunction {
  using Body = Core::XInterface<Xpath::CValue> (*)(Xpath::CContext*, CCoreArguments);
  static constexpr size_t AnyCount = SIZE_MAX;

  const char16_t* name;
  size_t minArguments;
  size_t maxArguments;
  bool nodeSetArgument;  // the first argument must be a node set
  int32_t resultType;    // a CValue type code
  ECoreContext context;
  Body body;

  bool AcceptsCount(size_t count) const { return count >= minArguments && count <= maxArguments; }
  // Whether the call reads the context position or size.
  bool ReadsPositionOrSize() const { return context == ECoreContext::Position || context == ECoreContext::Size; }
  // Whether a call with that many arguments reads nothing of the context.
  bool IsContextFree(size_t arguments) const {
    return context == ECoreContext::None || (context == ECoreContext::NodeWithoutArgument && arguments > 0);
  }
  // Checks the arguments as every core function does (their count first,
  // then a node-set argument), then runs the body.
  Core::XInterface<Xpath::CValue> Call(Xpath::CContext* context, CCoreArguments arguments) const;
};

// The row of the core function of that name, or null.
const CCoreFunction* FindCoreFunction(Core::StringView name);

// The shared values true and false.
Core::XInterface<Xpath::CValue> BooleanValue(bool value);

} // namespace XpathPrivate
