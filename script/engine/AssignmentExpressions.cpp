/*
 * Evaluates and prints the lowest-precedence expression nodes. Assignments first try the target's
 * reference path: the left node resolves its parts once, then fetches and stores through them. A
 * node without that path is evaluated to a value and handled through GetValue and PutValue. The
 * logical operators return an operand's own value from Evaluate and a plain boolean from
 * EvaluateCondition; both short-circuit.
 */
#include "script/engine/AssignmentExpressions.h"

#include "script/engine/ScriptObject.h"

namespace EcmaScriptPrivate {

void CCommaExpression::PrintTo(Core::String& out) const { PrintWith(out, u", "); }

XValue CCommaExpression::Evaluate(CExecutionContext& context) {
  // The left side is evaluated for its effects and its value is discarded.
  GetLeft()->EvaluateValue(context);
  return GetRight()->EvaluateValue(context);
}

void CAssignmentExpression::PrintTo(Core::String& out) const { PrintWith(out, u" = "); }

XValue CAssignmentExpression::Evaluate(CExecutionContext& context) {
  CReferenceParts parts;
  // The target is resolved before the right side is evaluated, keeping left-to-right order.
  if (GetLeft()->EvaluateReference(context, parts)) {
    XValue value = GetRight()->EvaluateValue(context);
    GetLeft()->StoreReferenceValue(context, parts, value.Get());
    return value;
  }
  // On this path too the target is evaluated first, and PutValue sees it only after the right side
  // has run.
  XValue target = GetLeft()->Evaluate(context);
  XValue value = GetRight()->EvaluateValue(context);
  EcmaScript::PutValue(context, target.Get(), value.Get());
  return value;
}

void CCompoundAssignmentExpression::PrintTo(Core::String& out) const {
  // Indexed by m_code, so the order must follow the codes 0 to 10.
  static const char16_t* const separators[] = {u" *= ",  u" /= ",   u" %= ", u" += ", u" -= ", u" <<= ",
                                               u" >>= ", u" >>>= ", u" &= ", u" ^= ", u" |= "};
  PrintWith(out, separators[m_code]);
}

XValue CCompoundAssignmentExpression::Evaluate(CExecutionContext& context) {
  OperatorRoutine routine = GetOperatorRoutine(m_code);
  CReferenceParts parts;
  if (GetLeft()->EvaluateReference(context, parts)) {
    // The old value is fetched before the right side runs. In x += f() where f changes x, the sum
    // uses the old x.
    XValue left = GetLeft()->FetchReferenceValue(context, parts);
    XValue right = GetRight()->EvaluateValue(context);
    XValue result = routine(context, left.Get(), right.Get());
    GetLeft()->StoreReferenceValue(context, parts, result.Get());
    return result;
  }
  XValue target = GetLeft()->Evaluate(context);
  XValue left = EcmaScript::GetValue(context, target.Get());
  XValue right = GetRight()->EvaluateValue(context);
  XValue result = routine(context, left.Get(), right.Get());
  EcmaScript::PutValue(context, target.Get(), result.Get());
  return result;
}

void CConditionalExpression::PrintTo(Core::String& out) const {
  m_condition->PrintTo(out);
  out += u" ? ";
  m_then->PrintTo(out);
  out += u" : ";
  m_else->PrintTo(out);
}

XValue CConditionalExpression::Evaluate(CExecutionContext& context) {
  // Only the chosen branch is evaluated.
  if (m_condition->EvaluateCondition(context)) return m_then->EvaluateValue(context);
  return m_else->EvaluateValue(context);
}

void CLogicalAndExpression::PrintTo(Core::String& out) const { PrintWith(out, u" && "); }

XValue CLogicalAndExpression::Evaluate(CExecutionContext& context) {
  XValue left = GetLeft()->EvaluateValue(context);
  // Example: 0 && f() returns 0 without calling f.
  if (!EcmaScript::ToBoolean(left.Get())) return left;
  return GetRight()->EvaluateValue(context);
}

bool CLogicalAndExpression::EvaluateCondition(CExecutionContext& context) {
  // Used where only truthiness matters; each side is tested through its own EvaluateCondition, and
  // the right side only when needed.
  return GetLeft()->EvaluateCondition(context) && GetRight()->EvaluateCondition(context);
}

void CLogicalOrExpression::PrintTo(Core::String& out) const { PrintWith(out, u" || "); }

XValue CLogicalOrExpression::Evaluate(CExecutionContext& context) {
  XValue left = GetLeft()->EvaluateValue(context);
  // Example: "" || "x" returns "x", and "a" || f() returns "a" without calling f.
  if (EcmaScript::ToBoolean(left.Get())) return left;
  return GetRight()->EvaluateValue(context);
}

bool CLogicalOrExpression::EvaluateCondition(CExecutionContext& context) {
  return GetLeft()->EvaluateCondition(context) || GetRight()->EvaluateCondition(context);
}

} // namespace EcmaScriptPrivate
