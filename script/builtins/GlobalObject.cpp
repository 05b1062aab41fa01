/*
 * Builds the global object: the eight built-ins as prototype and constructor pairs, the global
 * functions, NaN, Infinity and Math, plus factories for wrapper objects, built-in methods and
 * script functions. Population runs in phases. First every prototype is created, then every
 * constructor, then each one is populated, so any Populate can reach another built-in's prototype
 * or constructor. Global functions are dispatched by method number through a fixed table. Clear
 * empties the listed prototypes before the object's own properties.
 */
#include "script/builtins/GlobalObject.h"

#include "script/builtins/ArrayBuiltin.h"
#include "script/builtins/BooleanBuiltin.h"
#include "script/builtins/BooleanObject.h"
#include "script/builtins/BuiltinMethod.h"
#include "script/builtins/EvalFunction.h"
#include "script/builtins/FunctionBuiltin.h"
#include "script/builtins/GlobalFunctions.h"
#include "script/builtins/MathObject.h"
#include "script/builtins/NumberObject.h"
#include "script/builtins/ObjectBuiltin.h"
#include "script/builtins/NumberBuiltin.h"
#include "script/builtins/ScriptFunction.h"
#include "script/builtins/StringBuiltin.h"
#include "script/builtins/StringObject.h"
#include "script/builtins/date/DateConstructor.h"
#include "script/builtins/date/DatePrototype.h"
#include "script/builtins/regexp/RegExpConstructor.h"
#include "script/builtins/regexp/RegExpPrototype.h"
#include "script/engine/Conversions.h"

namespace EcmaScript {

namespace {

// The kit of a built-in whose prototype and constructor classes are made
// from the global object alone and populate themselves.
template <class Prototype, class Constructor>
const CBuiltinKit& KitOf() {
  // One kit per Prototype and Constructor pair, built on first use. The populate steps cast back
  // to the types the create steps made, so the four lambdas must name the same pair.
  static const CBuiltinKit kit{
      [](CGlobalObject& global) { return XObject(new Prototype(&global)); },
      [](CGlobalObject& global) { return XObject(new Constructor(&global)); },
      [](CGlobalObject&, CScriptObject& object) { static_cast<Prototype&>(object).Populate(); },
      [](CGlobalObject&, CScriptObject& object) { static_cast<Constructor&>(object).Populate(); },
  };
  return kit;
}

// The kits of the eight built-ins, in slot order.
const CBuiltinKit* const* GetKits() {
  // The order must match kBuiltinNames, since both are indexed by the same slot; a swap would file
  // a constructor under another built-in's name.
  static const CBuiltinKit* const kits[CGlobalObject::BuiltinCount] = {
      &KitOf<CObjectPrototype, CObjectConstructor>(),  // Object
      &KitOf<CFunctionPrototype, CFunctionConstructor>(),  // Function
      &KitOf<CArrayPrototype, CArrayConstructor>(),  // Array
      &KitOf<CStringPrototype, CStringConstructor>(),  // String
      &KitOf<CBooleanPrototype, CBooleanConstructor>(),  // Boolean
      &KitOf<CNumberPrototype, CNumberConstructor>(),  // Number
      &KitOf<CDatePrototype, CDateConstructor>(),  // Date
      &KitOf<CRegExpPrototype, CRegExpConstructor>(),  // RegExp
  };
  return kits;
}

const char16_t* const kBuiltinNames[CGlobalObject::BuiltinCount] = {u"Object", u"Function", u"Array", u"String",
                                                                    u"Boolean", u"Number", u"Date", u"RegExp"};

// The global functions by method number; a null routine leaves the
// function unregistered.
struct CGlobalFunction {
  const char16_t* name;
  // Passed to DefineMethod as the function's length.
  int32_t length;
  // CallMethod calls this with the global object; when it is null, CallMethod returns Undefined
  // instead.
  GlobalFunctionRoutine routine;
};

// A routine of one argument as a global function routine.
template <XValue (*Routine)(CExecutionContext&, CValue*)>
XValue OneArgument(CExecutionContext& context, CGlobalObject&, CScriptObject*, const CArgumentList& arguments) {
  // Only the first argument is passed on; any others are ignored.
  XValue x = GetArgument(arguments, 0);
  return Routine(context, x.Get());
}

XValue ParseIntRoutine(CExecutionContext& context, CGlobalObject&, CScriptObject*, const CArgumentList& arguments) {
  XValue string = GetArgument(arguments, 0);
  // The radix is passed as given, so ParseInt decides what a missing one means.
  XValue radix = GetArgument(arguments, 1);
  return ParseInt(context, string.Get(), radix.Get());
}

// Indexed by method number. Populate registers each entry under its index and CallMethod looks it
// up by the same number, so the order here is the numbering.
const CGlobalFunction kGlobalFunctions[CGlobalObject::MethodCount] = {
    {u"eval", 1, &OneArgument<Eval>},
    {u"parseInt", 2, &ParseIntRoutine},
    {u"parseFloat", 1, &OneArgument<ParseFloat>},
    {u"escape", 1, &OneArgument<Escape>},
    {u"unescape", 1, &OneArgument<Unescape>},
    {u"isNaN", 1, &OneArgument<IsNaN>},
    {u"isFinite", 1, &OneArgument<IsFinite>},
    {u"print", 1, &CGlobalObject::Print},
};

} // namespace

CGlobalObject::CGlobalObject(CScriptEngine* engine) : m_engine(engine) {}

CGlobalObject::~CGlobalObject() {
  Clear();
  m_clearList = Core::XArray<XObject>();
  // Slots are released from the last to the first, the reverse of creation order, with the
  // constructors after the prototypes and Math last.
  for (int32_t i = BuiltinCount - 1; i >= 0; --i) m_prototypes[i] = nullptr;
  for (int32_t i = BuiltinCount - 1; i >= 0; --i) m_constructors[i] = nullptr;
  m_math = nullptr;
}

void CGlobalObject::Populate() {
  // Done first, ahead of every create step that takes this object.
  BecomeOwnGlobalObject();
  const CBuiltinKit* const* kits = GetKits();
  // Prototypes are created in slot order. Function.prototype's constructor already asks the global
  // object for Object.prototype, which was made in the slot before it.
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    m_prototypes[i] = kits[i]->createPrototype(*this);
  }
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    m_constructors[i] = kits[i]->createConstructor(*this);
  }
  // Populating starts only once every object exists, since Function.prototype reads the Function
  // constructor and each constructor reads its prototype.
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    kits[i]->populatePrototype(*this, *m_prototypes[i]);
  }
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    kits[i]->populateConstructor(*this, *m_constructors[i]);
  }
  // Only the prototypes go on the clear list, so Clear reaches each of them.
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    AddToClearList(m_prototypes[i].Get());
  }
  DefineNumberProperty(u"NaN", CScriptNumber::NaN, DontEnum);
  DefineNumberProperty(u"Infinity", CScriptNumber::PositiveInfinity, DontEnum);
  // Each global function's method number is its index in kGlobalFunctions, which CallMethod
  // dispatches on.
  for (int32_t i = 0; i < MethodCount; ++i) {
    DefineMethod(kGlobalFunctions[i].name, i, kGlobalFunctions[i].length, DontEnum);
  }
  // Constructors become visible by name only after every built-in has been populated.
  for (int32_t i = 0; i < BuiltinCount; ++i) {
    DefineObjectProperty(kBuiltinNames[i], m_constructors[i].Get(), DontEnum);
  }
  // Held here as well as by the property: a script may delete the property
  // while it still holds Math's methods.
  auto* math = new CMathObject(this);
  m_math = math;
  math->Populate();
  DefineObjectProperty(u"Math", math, DontEnum);
}

void CGlobalObject::Clear() {
  // Each listed prototype is cleared before the list is dropped; then the live objects are
  // cleared, and finally this object's own properties.
  for (XObject& object : m_clearList) object->Clear();
  m_clearList = Core::XArray<XObject>();
  ClearLiveObjects();
  CScriptObject::Clear();
}

XObject CGlobalObject::CreateBooleanObject(bool value) { return XObject(new CBooleanObject(this, value)); }
XObject CGlobalObject::CreateNumberObject(CScriptNumber value) { return XObject(new CNumberObject(this, value)); }
XObject CGlobalObject::CreateStringObject(const CStringValue* value) {
  return XObject(new CStringObject(this, value));
}
XObject CGlobalObject::CreateBuiltinMethod(CScriptObject* owner, int32_t methodNumber, int32_t length) {
  return XObject(new CBuiltinMethod(this, owner, methodNumber, length));
}
XObject CGlobalObject::CreateScriptFunction(CFunctionDefinition* definition) {
  return XObject(new CScriptFunction(this, definition));
}

XValue CGlobalObject::CallMethod(CExecutionContext& context, int32_t methodNumber, CScriptObject* thisObject,
                                 const CArgumentList& arguments) {
  // Out-of-range numbers and null routines give Undefined rather than failing.
  if (methodNumber < 0 || methodNumber >= MethodCount || !kGlobalFunctions[methodNumber].routine) {
    return MakeUndefined();
  }
  return kGlobalFunctions[methodNumber].routine(context, *this, thisObject, arguments);
}

IPrintSink* CGlobalObject::GetPrintSink() {
  // The sink is made on first print, so a global object that never prints never creates one.
  if (!m_printSink) m_printSink = new CStandardOutputSink;
  return m_printSink.Get();
}

XValue CGlobalObject::Print(CExecutionContext& context, CGlobalObject& global, CScriptObject*,
                            const CArgumentList& arguments) {
  XValue value = GetArgument(arguments, 0);
  // The argument goes through the script's string conversion first; for example, print(1) prints
  // "1".
  XValue text = ToStringValue(context, value.Get());
  global.GetPrintSink()->PrintLine(text->GetString());
  return MakeUndefined();
}

} // namespace EcmaScript
