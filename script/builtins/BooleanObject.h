#pragma once
// Boolean objects: class name "Boolean"; the primitive value is the boolean.
#include "script/builtins/WrapperObject.h"

namespace EcmaScript {

struct CBooleanKind {
  using ValueType = bool;
  static constexpr Core::StringView kClassName = u"Boolean";
  static CScriptObject* Prototype(CGlobalObjectBase* global) { return global->GetBooleanPrototype(); }
  static XValue Make(bool value) { return MakeBoolean(value); }
};

using CBooleanObject = TWrapperObject<CBooleanKind>;

} // namespace EcmaScript
