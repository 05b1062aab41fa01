#pragma once
// Number objects: class name "Number"; the primitive value is the number
// record, integer or double form as it came.
#include "script/builtins/WrapperObject.h"

namespace EcmaScript {

struct CNumberKind {
  using ValueType = CScriptNumber;
  static constexpr Core::StringView kClassName = u"Number";
  static CScriptObject* Prototype(CGlobalObjectBase* global) { return global->GetNumberPrototype(); }
  static XValue Make(CScriptNumber value) { return MakeNumber(value); }
};

using CNumberObject = TWrapperObject<CNumberKind>;

} // namespace EcmaScript
