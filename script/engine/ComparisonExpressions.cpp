/*
 * Implements == and != through the abstract equality comparison and < > <= >= through the abstract
 * relational comparison. Each node evaluates and fetches its left operand, then its right, and
 * then either compares them directly or hands both to the static routine. The relational nodes all
 * share one less-than routine: they vary only in whether the operands are swapped and in which
 * result counts as true, so an Unordered answer (from NaN) makes every one of them false.
 */
#include "script/engine/ComparisonExpressions.h"

#include "script/engine/ScriptObject.h"

namespace EcmaScriptPrivate {

using EcmaScript::CScriptNumber;
using EcmaScript::CStringValue;

namespace {

Core::StringView TextOf(const CValue* value) { return static_cast<const CStringValue*>(value)->GetView(); }

// NaN never equals anything, itself included, so NaN == NaN is false.
bool NumbersEqual(CScriptNumber a, CScriptNumber b) { return !a.IsNaN() && !b.IsNaN() && a == b; }

CScriptNumber NumberOf(const CValue* value) { return static_cast<const EcmaScript::CNumberValue*>(value)->GetNumber(); }

} // namespace

// The types are matched first, and mixed types are then coerced step by step, recursing until they
// match or no rule applies. For example, true == "1" turns the Boolean into 1, then 1 == "1"
// converts "1" to 1, giving true.
bool CEqualityExpression::AbstractEquals(CExecutionContext& context, CValue* x, CValue* y) {
  int32_t tx = x->GetType();
  int32_t ty = y->GetType();
  if (tx == ty) {
    switch (tx) {
    case CValue::UndefinedType:
    case CValue::NullType:
      return true;
    case CValue::BooleanType:
      return x->GetBoolean() == y->GetBoolean();
    case CValue::StringType:
      return TextOf(x) == TextOf(y);
    case CValue::NumberType:
      return NumbersEqual(NumberOf(x), NumberOf(y));
    case CValue::ObjectType:
      // Objects compare by identity, never by contents.
      return x->GetObject()->IsSameObject(y->GetObject());
    default:
      return false;
    }
  }
  // null and undefined equal each other but nothing else, since no later rule accepts them.
  if ((tx == CValue::NullType && ty == CValue::UndefinedType) ||
      (tx == CValue::UndefinedType && ty == CValue::NullType)) {
    return true;
  }
  if (tx == CValue::NumberType && ty == CValue::StringType) {
    return NumbersEqual(x->GetNumber(), EcmaScript::ToNumber(context, y));
  }
  if (tx == CValue::StringType && ty == CValue::NumberType) {
    return NumbersEqual(EcmaScript::ToNumber(context, x), y->GetNumber());
  }
  // A Boolean on either side becomes 1 or 0 before anything else is tried, so true == {} first
  // becomes 1 == {}.
  if (tx == CValue::BooleanType) {
    XValue number = EcmaScript::MakeNumber(CScriptNumber(x->GetBoolean() ? 1 : 0));
    return AbstractEquals(context, number.Get(), y);
  }
  if (ty == CValue::BooleanType) {
    XValue number = EcmaScript::MakeNumber(CScriptNumber(y->GetBoolean() ? 1 : 0));
    return AbstractEquals(context, x, number.Get());
  }
  // An object is reduced with no hint only against a String or a Number; against null or undefined
  // it falls through to false.
  if ((tx == CValue::StringType || tx == CValue::NumberType) && ty == CValue::ObjectType) {
    XValue primitive = EcmaScript::ToPrimitive(context, y, EcmaScript::HintNone);
    return AbstractEquals(context, x, primitive.Get());
  }
  if (tx == CValue::ObjectType && (ty == CValue::StringType || ty == CValue::NumberType)) {
    XValue primitive = EcmaScript::ToPrimitive(context, x, EcmaScript::HintNone);
    return AbstractEquals(context, primitive.Get(), y);
  }
  return false;
}

bool CEqualityExpression::Compare(CExecutionContext& context) {
  XValue left = GetLeft()->EvaluateValue(context);
  XValue right = GetRight()->EvaluateValue(context);
  // When both sides are Numbers this path avoids the general routine and compares the integer
  // forms directly when both have one.
  if (left->GetType() == CValue::NumberType && right->GetType() == CValue::NumberType) {
    CScriptNumber a = NumberOf(left.Get());
    CScriptNumber b = NumberOf(right.Get());
    // Integers are never NaN.
    if (a.IsInteger() && b.IsInteger()) return a.GetInteger() == b.GetInteger();
    return NumbersEqual(a, b);
  }
  return AbstractEquals(context, left.Get(), right.Get());
}

template <bool Negated>
XValue TEqualityNode<Negated>::Evaluate(CExecutionContext& context) {
  return EcmaScript::MakeBoolean(EvaluateCondition(context));
}

template <bool Negated>
bool TEqualityNode<Negated>::EvaluateCondition(CExecutionContext& context) {
  // != is the same comparison with the answer inverted.
  return Compare(context) != Negated;
}

// These explicit instantiations match the extern template declarations, so the member bodies are
// compiled here only.
template class TEqualityNode<false>;
template class TEqualityNode<true>;

// With two Numbers no conversion happens. Otherwise both sides are made primitive with a Number
// hint, x first. Two Strings are then compared as text, and anything else is compared as numbers,
// where a NaN yields Unordered.
int32_t CRelationalExpression::AbstractLessThan(CExecutionContext& context, CValue* x, CValue* y) {
  if (x->GetType() == CValue::NumberType && y->GetType() == CValue::NumberType) {
    CScriptNumber a = x->GetNumber();
    CScriptNumber b = y->GetNumber();
    if (a.IsNaN() || b.IsNaN()) return Unordered;
    return a < b ? True : False;
  }
  // When the operands were swapped, the right operand is converted before the left here, although
  // both were evaluated left first.
  XValue px = EcmaScript::ToPrimitive(context, x, EcmaScript::HintNumber);
  XValue py = EcmaScript::ToPrimitive(context, y, EcmaScript::HintNumber);
  if (px->GetType() == CValue::StringType && py->GetType() == CValue::StringType) {
    return TextOf(px.Get()) < TextOf(py.Get()) ? True : False;
  }
  CScriptNumber a = EcmaScript::ToNumber(context, px.Get());
  CScriptNumber b = EcmaScript::ToNumber(context, py.Get());
  if (a.IsNaN() || b.IsNaN()) return Unordered;
  return a < b ? True : False;
}

// Swapping lets > and <= reuse less-than: a > b asks whether b < a.
int32_t CRelationalExpression::Compare(CExecutionContext& context, bool swapped) {
  XValue left = GetLeft()->EvaluateValue(context);
  XValue right = GetRight()->EvaluateValue(context);
  return swapped ? AbstractLessThan(context, right.Get(), left.Get())
                 : AbstractLessThan(context, left.Get(), right.Get());
}

template <bool Swapped, int32_t Holds>
XValue TRelationalNode<Swapped, Holds>::Evaluate(CExecutionContext& context) {
  return EcmaScript::MakeBoolean(EvaluateCondition(context));
}

template <bool Swapped, int32_t Holds>
bool TRelationalNode<Swapped, Holds>::EvaluateCondition(CExecutionContext& context) {
  // Unordered (-1) equals neither True nor False, so all four comparisons are false with NaN. For
  // 2 <= 3, swapped, 3 < 2 gives False, which equals Holds, so the result is true.
  return Compare(context, Swapped) == Holds;
}

template class TRelationalNode<false, CRelationalExpression::True>;
template class TRelationalNode<true, CRelationalExpression::True>;
template class TRelationalNode<true, CRelationalExpression::False>;
template class TRelationalNode<false, CRelationalExpression::False>;

} // namespace EcmaScriptPrivate
