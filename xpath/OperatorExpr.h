#pragma once
// The expressions of the XPath operators: or, and, the comparisons, the
// arithmetic operators and unary minus. Chains of one operator (a + b + c ...)
// are evaluated and released without recursion, however long they are.
#include <cstdint>

#include "xpath/Comparison.h"
#include "xpath/Expr.h"
#include "xpath/Number.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

class CPlanner;

class CBinaryExpr : public Xpath::CExpr {
public:
  CBinaryExpr(EKind kind, int32_t code, const Core::XInterface<Xpath::CExpr>& left,
              const Core::XInterface<Xpath::CExpr>& right)
      : Xpath::CExpr(kind), m_leftIsLink(left && left->GetKind() == kind), m_code(code), m_left(left), m_right(right) {}
  ~CBinaryExpr() override;

  int32_t GetCode() const { return m_code; }
  const Core::XInterface<Xpath::CExpr>& GetLeft() const { return m_left; }
  const Core::XInterface<Xpath::CExpr>& GetRight() const { return m_right; }
  const COperandSite& LeftSite() const { return m_leftSite; }
  const COperandSite& RightSite() const { return m_rightSite; }
  // Whether the left operand is of this expression's own class: a link of
  // a chain of one operator.
  bool LeftIsLink() const { return m_leftIsLink; }

protected:
  friend class CPlanner;
  bool m_leftIsLink;
  int32_t m_code;
  Core::XInterface<Xpath::CExpr> m_left;
  Core::XInterface<Xpath::CExpr> m_right;
  COperandSite m_leftSite;
  COperandSite m_rightSite;
};

class COrExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::Or;
  COrExpr(const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, 0, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

class CAndExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::And;
  CAndExpr(const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, 0, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

// Code CompareEqual or CompareNotEqual: comparisons carry the codes of
// CompareValues, whichever class holds them.
class CEqualityExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::Equality;
  CEqualityExpr(int32_t code, const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, code, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  // name = operand, a child step by a name without prefix and an operand
  // fixed for the evaluation: a context with many children answers it from
  // their string values. Set by the plan pass.
  const CIndexKey& GetChildKey() const { return m_childKey; }

private:
  friend class CPlanner;
  CIndexKey m_childKey;
  // Both operands call a function whose string names a node: the nodes are
  // compared. Set by the plan pass.
  bool m_namedNodes = false;
};

// Code CompareLess, CompareGreater, CompareLessOrEqual or
// CompareGreaterOrEqual.
class CRelationalExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::Relational;
  CRelationalExpr(int32_t code, const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, code, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

// Code 0 +, 1 -.
class CAdditiveExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::Additive;
  CAdditiveExpr(int32_t code, const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, code, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

// Code 0 *, 1 div, 2 mod.
class CMultiplicativeExpr final : public CBinaryExpr {
public:
  static constexpr EKind Kind = EKind::Multiplicative;
  CMultiplicativeExpr(int32_t code, const Core::XInterface<Xpath::CExpr>& left, const Core::XInterface<Xpath::CExpr>& right)
      : CBinaryExpr(Kind, code, left, right) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

class CUnaryExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Unary;
  explicit CUnaryExpr(const Core::XInterface<Xpath::CExpr>& operand) : Xpath::CExpr(Kind), m_operand(operand) {}
  ~CUnaryExpr() override;
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  const Core::XInterface<Xpath::CExpr>& GetOperand() const { return m_operand; }

private:
  friend class CPlanner;
  Core::XInterface<Xpath::CExpr> m_operand;
  COperandSite m_site;
};

// expr as a two-operand operator expression, or null.
inline const CBinaryExpr* AsBinary(const Xpath::CExpr* expr) {
  return expr->GetKind() <= Xpath::CExpr::EKind::Multiplicative ? static_cast<const CBinaryExpr*>(expr) : nullptr;
}

// Whether test holds for every operand of a chain of two-operand operators
// (right operands from the last link in, then the first left one), walked
// along the left operands without recursion; stops at the first failure.
template <class Test>
bool AllOperandsOfChain(const Xpath::CExpr* expr, Test test) {
  for (const CBinaryExpr* binary = AsBinary(expr); binary; binary = AsBinary(expr)) {
    if (!test(binary->GetRight().Get())) return false;
    expr = binary->GetLeft().Get();
  }
  return test(expr);
}

// a op b for an additive or multiplicative expression's kind and code.
Xpath::CNumber Arithmetic(Xpath::CExpr::EKind kind, int32_t code, Xpath::CNumber a, Xpath::CNumber b);

} // namespace XpathPrivate
