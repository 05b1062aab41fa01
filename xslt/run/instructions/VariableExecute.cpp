/*
 * Computes binding values from a select expression, from an empty string when the content is
 * empty, or from a result tree fragment built from the content, and hands each value to the
 * context as a pending variable.
 */
#include "xslt/stylesheet/Variable.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/output/ResultTreeFragment.h"

namespace XsltPrivate {

Core::XInterface<Xpath::CValue> CBindingDefinition::Evaluate(CContext& context) const {
  if (select) return context.Evaluate(select.Get());
  // Empty content yields an empty string, and no fragment is built.
  if (IsContentEmpty(content)) return new Xpath::CStringValue(Core::String());
  return context.EvaluateToResultTreeFragment(content);
}

Core::XInterface<Xpath::CValue> CParam::Evaluate(CContext& context) const { return m_definition.Evaluate(context); }

// The value is computed here and bound outside this context: the documents
// it was computed from must outlive the context.
void CParam::Bind(CContext& context, Xpath::CValue* given) const {
  context.KeepDocumentsForEnclosingScope();
  Core::XInterface<Xpath::CValue> value = given;
  // A value passed by the caller wins; the default definition is evaluated only when no value was
  // passed.
  if (!value) value = Evaluate(context);
  context.SetPendingVariable(GetName(), value.Get());
}

Core::XInterface<Xpath::CValue> CVariable::Evaluate(CContext& context) const { return m_definition.Evaluate(context); }

void CVariable::Execute(CContext& context) {
  context.KeepDocumentsForEnclosingScope();
  Core::XInterface<Xpath::CValue> value = Evaluate(context);
  CExpandedName* name = GetName();
  context.SetPendingVariable(name, value.Get());
}

} // namespace XsltPrivate
