/*
 * Implements Object.prototype's toString and valueOf and the Object constructor. Both methods
 * treat a missing this value as the global object. When there is no argument, or it is Undefined
 * or Null, the constructor makes a new plain object. Otherwise it converts its first argument with
 * ToObject, whether called or constructed.
 */
#include "script/builtins/ObjectBuiltin.h"

#include "script/builtins/GlobalObject.h"
#include "script/engine/Conversions.h"

namespace EcmaScript {

void CObjectPrototype::Populate() {
  CGlobalObjectBase* global = GetGlobalObject();
  DefineObjectProperty(u"constructor", global->GetObjectConstructor(), DontEnum);
  DefineMethod(u"toString", MethodToString, 0, DontEnum);
  DefineMethod(u"valueOf", MethodValueOf, 0, DontEnum);
}

XValue CObjectPrototype::CallMethod(CExecutionContext& context, int32_t methodNumber, CScriptObject* thisObject,
                                    const CArgumentList&) {
  // Any method number other than valueOf's falls through to toString.
  if (methodNumber == MethodValueOf) return ValueOf(context, thisObject);
  return ToString(context, thisObject);
}

XValue CObjectPrototype::ToString(CExecutionContext& context, CScriptObject* thisObject) {
  if (!thisObject) thisObject = context.GetGlobalObject();
  // Example: a function object gives "[object Function]".
  Core::String text = u"[object ";
  text += thisObject->GetClassName();
  text += u']';
  return MakeString(std::move(text));
}

XValue CObjectPrototype::ValueOf(CExecutionContext& context, CScriptObject* thisObject) {
  // Returns the object itself, not a primitive value.
  return MakeObject(thisObject ? thisObject : context.GetGlobalObject());
}

void CObjectConstructor::Populate() { DefineLengthAndPrototype(1, GetGlobalObject()->GetObjectPrototype()); }

XValue CObjectConstructor::ConstructFromValue(CExecutionContext& context, CValue* value) {
  int32_t type = value->GetType();
  if (type == CValue::UndefinedType || type == CValue::NullType) {
    // Uses the context's global object, while Construct with no arguments uses the constructor's
    // own.
    return MakeObject(XObject(new CPlainObject(context.GetGlobalObject())).Get());
  }
  XObject object = ToObject(context, value);
  return MakeObject(object.Get());
}

XValue CObjectConstructor::Construct(CExecutionContext& context, const CArgumentList& arguments) {
  // Arguments after the first are ignored.
  if (arguments.GetSize() == 0) return MakeObject(XObject(new CPlainObject(GetGlobalObject())).Get());
  return ConstructFromValue(context, arguments[0].Get());
}

XValue CObjectConstructor::Call(CExecutionContext& context, CScriptObject*, const CArgumentList& arguments) {
  return Construct(context, arguments);
}

} // namespace EcmaScript
