#pragma once
// == and != over the abstract equality comparison, and < > <= >= over the
// abstract relational comparison.
#include "script/engine/BinaryOperators.h"
#include "script/engine/ParseTree.h"

namespace EcmaScriptPrivate {

class CEqualityExpression : public CBinaryExpression {
public:
  using CBinaryExpression::CBinaryExpression;
  // x == y for plain values (no References).
  static bool AbstractEquals(CExecutionContext& context, CValue* x, CValue* y);

protected:
  // Both operands evaluated and fetched, left first, then compared.
  bool Compare(CExecutionContext& context);
};

// == and !=: the node's value is its condition.
template <bool Negated>
class TEqualityNode final : public CEqualityExpression {
public:
  using CEqualityExpression::CEqualityExpression;
  void PrintTo(Core::String& out) const override { PrintWith(out, Negated ? u" != " : u" == "); }
  XValue Evaluate(CExecutionContext& context) override;
  bool EvaluateCondition(CExecutionContext& context) override;
};

// Instantiated with the comparisons, so that each node's test is compiled
// with its operand order known.
extern template class TEqualityNode<false>;
extern template class TEqualityNode<true>;
using CEqualsExpression = TEqualityNode<false>;
using CNotEqualsExpression = TEqualityNode<true>;

class CRelationalExpression : public CBinaryExpression {
public:
  enum : int32_t { Unordered = -1, False = 0, True = 1 };

  using CBinaryExpression::CBinaryExpression;
  // x < y for plain values: True, False, or Unordered when a NaN is met.
  static int32_t AbstractLessThan(CExecutionContext& context, CValue* x, CValue* y);

protected:
  // Evaluates and fetches the left operand and then the right one, and
  // compares them in the order given (swapped for > and <=).
  int32_t Compare(CExecutionContext& context, bool swapped);
};

// a > b is b < a, a <= b is b < a being False, a >= b is a < b being False;
// an Unordered comparison makes all four false.
template <bool Swapped, int32_t Holds>
class TRelationalNode final : public CRelationalExpression {
public:
  using CRelationalExpression::CRelationalExpression;
  void PrintTo(Core::String& out) const override {
    PrintWith(out, Holds == True ? (Swapped ? u" > " : u" < ") : (Swapped ? u" <= " : u" >= "));
  }
  XValue Evaluate(CExecutionContext& context) override;
  bool EvaluateCondition(CExecutionContext& context) override;
};

extern template class TRelationalNode<false, CRelationalExpression::True>;
extern template class TRelationalNode<true, CRelationalExpression::True>;
extern template class TRelationalNode<true, CRelationalExpression::False>;
extern template class TRelationalNode<false, CRelationalExpression::False>;
using CLessThanExpression = TRelationalNode<false, CRelationalExpression::True>;
using CGreaterThanExpression = TRelationalNode<true, CRelationalExpression::True>;
using CLessOrEqualExpression = TRelationalNode<true, CRelationalExpression::False>;
using CGreaterOrEqualExpression = TRelationalNode<false, CRelationalExpression::False>;

} // namespace EcmaScriptPrivate
