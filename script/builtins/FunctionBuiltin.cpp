/*
 * Implements Function.prototype and the Function constructor on top of the function object base.
 * toString returns a script function's stored source text. The constructor joins every argument
 * but the last into a parameter list, parses that list and the last argument as a body, and wraps
 * the resulting definition in a new script function. Calling and constructing take the same path,
 * so Function(...) and new Function(...) give the same result.
 */
#include "script/builtins/FunctionBuiltin.h"

#include "script/builtins/GlobalObject.h"
#include "script/builtins/ScriptFunction.h"
#include "script/engine/Conversions.h"
#include "script/engine/ScriptExceptions.h"
#include "script/engine/ScriptParser.h"

namespace EcmaScript {

CFunctionObject::~CFunctionObject() { ReleaseLater(m_definition); }

void CFunctionPrototype::Populate() {
  CGlobalObjectBase* global = GetGlobalObject();
  DefineNumberProperty(u"length", CScriptNumber(0), ReadOnly | DontEnum | DontDelete);
  DefineObjectProperty(u"constructor", global->GetFunctionConstructor(), DontEnum);
  DefineMethod(u"toString", MethodToString, 0, DontEnum);
}

XValue CFunctionPrototype::Call(CExecutionContext&, CScriptObject*, const CArgumentList&) { return MakeUndefined(); }

// Every method number maps to toString, the one method Populate defines.
XValue CFunctionPrototype::CallMethod(CExecutionContext& context, int32_t, CScriptObject* thisObject,
                                      const CArgumentList&) {
  return ToString(context, thisObject);
}

XValue CFunctionPrototype::ToString(CExecutionContext& context, CScriptObject* thisObject) {
  // A missing this value falls back to the global object, which then faces the class check below.
  if (!thisObject) thisObject = context.GetGlobalObject();
  // Only a function object with a definition has source text; Function.prototype has a null
  // definition and falls through.
  if (auto* function = dynamic_cast<CFunctionObject*>(thisObject)) {
    if (CFunctionDefinition* definition = function->GetDefinition()) return MakeString(definition->GetSourceText());
  }
  // Any other object of class Function, Function.prototype included, gets the fixed anonymous
  // text; everything else is an error.
  if (thisObject->GetClassName() != u"Function") {
    throw CRuntimeError(CRuntimeError::FunctionToStringNotFunction, thisObject);
  }
  return MakeString(u"function anonymous() { }");
}

void CFunctionConstructor::Populate() { DefineLengthAndPrototype(1, GetGlobalObject()->GetFunctionPrototype()); }

XValue CFunctionConstructor::Construct(CExecutionContext& context, const CArgumentList& arguments) {
  return CreateFunction(context, arguments);
}

XValue CFunctionConstructor::Call(CExecutionContext& context, CScriptObject*, const CArgumentList& arguments) {
  return CreateFunction(context, arguments);
}

XValue CFunctionConstructor::CreateFunction(CExecutionContext& context, const CArgumentList& arguments) {
  // The last argument is the body and all earlier ones are parameters. With no arguments both stay
  // empty. Example: ("a", "b", "return a+b") gives parameters "a,b" and body "return a+b".
  int32_t n = arguments.GetSize();
  Core::String parameters;
  Core::String body;
  for (int32_t i = 0; i < n; ++i) {
    if (i == n - 1) {
      body = ToString(context, arguments[i].Get());
    } else {
      // The comma goes before each parameter after the first, so a single parameter gets none.
      if (i > 0) parameters += u',';
      AppendString(context, arguments[i].Get(), parameters);
    }
  }
  XFunctionDefinition definition(new CFunctionDefinition(CPropertyName(u"anonymous")));
  {
    EcmaScriptPrivate::CScriptParser parser;
    // Parameters are parsed first, so when both parts are bad the parameter error is the one
    // thrown.
    parser.ParseFormalParameters(parameters, definition.Get());
    if (parser.HadErrors()) {
      throw CRuntimeError(CRuntimeError::InvalidFormalParameters, MakeString(std::move(parameters)).Get());
    }
    parser.ParseFunctionBody(body, definition.Get());
    if (parser.HadErrors()) throw CRuntimeError(CRuntimeError::InvalidFunctionBody, MakeString(std::move(body)).Get());
  }
  // The function is bound to the constructor's global object, not the context's.
  XObject function(new CScriptFunction(GetGlobalObject(), definition.Get()));
  return MakeObject(function.Get());
}

} // namespace EcmaScript
