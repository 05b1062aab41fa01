#pragma once
// The objects that wrap a Boolean or a Number value: new Boolean(v) and
// new Number(v), and the wrappers ToObject makes for such values. Kind gives
// the value's type, the class name, the global object's prototype for the
// class and the primitive value made of the held one.
#include "script/engine/GlobalObjectBase.h"
#include "script/engine/ScriptObject.h"

namespace EcmaScript {

template <class Kind>
class TWrapperObject : public CScriptObject {
public:
  using ValueType = typename Kind::ValueType;

  // Prototype the class's prototype of the global object.
  TWrapperObject(CGlobalObjectBase* global, ValueType value)
      : TWrapperObject(global, Kind::Prototype(global), value) {}
  // With a prototype of its own (the class's prototype itself).
  TWrapperObject(CGlobalObjectBase* global, CScriptObject* prototype, ValueType value)
      : CScriptObject(global, prototype), m_value(value) {}

  Core::StringView GetClassName() const override { return Kind::kClassName; }
  XValue GetPrimitiveValue() const override { return Kind::Make(m_value); }
  ValueType GetValue() const { return m_value; }

private:
  ValueType m_value;
};

} // namespace EcmaScript
