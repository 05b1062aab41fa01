/*
 * Recognizes predicate shapes that can be decided node by node without the general evaluation, and
 * builds a small tree of CNodeCondition objects for them. The shapes are: a comparison of the
 * context node's local-name(), name() or namespace-uri() with another operand; a self::T test; and
 * not(), boolean(), and/or over these. ConditionOf descends the expression and returns null as
 * soon as any part falls outside these shapes or the nesting passes MaxDepth, so a condition is
 * made for the whole expression or not at all. Conditions hold raw pointers into the expression,
 * so the expression must outlive them.
 */
#include "xpath/NodeCondition.h"

#include "xpath/CompareValues.h"
#include "xpath/ContextDependence.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;

namespace {

// The host answers core names with the core functions.
bool IsCoreCall(const CFunctionCallExpr* call, const char16_t* name, size_t arguments) {
  // A null call (a failed dynamic_cast) gives false here, so callers pass the cast result
  // unchecked.
  return call && call->GetCore() && call->GetArguments().size() == arguments && call->GetLocalName() == name;
}

// The step alone of a relative path (self::x, ., a name), or null.
const Xpath::CStepExpr* OnlyStep(const Xpath::CExpr* expr) {
  auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr);
  // A start marks a path that is not relative. Only a relative path of exactly one step qualifies,
  // and a step with predicates is refused because they would filter the node too.
  if (!path || path->GetStart() || path->GetSteps().size() != 1) return nullptr;
  const Xpath::CStepExpr* step = path->GetSteps()[0].Get();
  return step->GetPredicates().empty() ? step : nullptr;
}

// self::T without predicates: T as the test of the context node.
const Xpath::CNodeTest* SelfTest(const Xpath::CExpr* expr) {
  const Xpath::CStepExpr* step = OnlyStep(expr);
  return step && step->GetAxisCode() == Xpath::CAxis::Self ? step->GetNodeTest().Get() : nullptr;
}

bool IsContextNode(const Xpath::CExpr* expr) {
  const Xpath::CNodeTest* test = SelfTest(expr);
  // Only self::node() stands for the context node itself; self::x is a narrower test.
  return test && test->GetKind() == Xpath::CNodeTest::Node;
}

enum EName { LocalName, QualifiedName, NamespaceUri };

// local-name(), name(.) and namespace-uri() of the context node: which
// name, or false for any other expression.
bool IsNameOfContextNode(const Xpath::CExpr* expr, EName& name) {
  auto* call = dynamic_cast<const CFunctionCallExpr*>(expr);
  if (!call || !call->GetCore()) return false;
  const std::vector<XInterface<Xpath::CExpr>>& arguments = call->GetArguments();
  // Zero arguments, or the one argument self::node(), both mean the context node. local-name(a),
  // or two arguments, fall to the general evaluation.
  if (arguments.size() > 1 || (arguments.size() == 1 && !IsContextNode(arguments[0].Get()))) return false;
  const Core::String& function = call->GetLocalName();
  if (function == u"local-name") name = LocalName;
  else if (function == u"name") name = QualifiedName;
  else if (function == u"namespace-uri") name = NamespaceUri;
  else return false;
  return true;
}

Core::StringView NameOf(const Dom::CNode* node, EName name) {
  switch (name) {
  case LocalName: return node->LocalNameView();
  case QualifiedName: return node->NodeNameView();
  // NamespaceUri is the only value left, so default serves it.
  default: return node->NamespaceUriView();
  }
}

class CNameComparison final : public CNodeCondition {
public:
  // nameFirst is true when the name function was the left operand of the comparison.
  CNameComparison(EName name, bool equal, bool nameFirst, const Xpath::CExpr* other)
      : m_name(name), m_equal(equal), m_nameFirst(nameFirst), m_other(other),
        m_literal(dynamic_cast<const CLiteralExpr*>(other)) {}

  bool Test(CContext* context, const Dom::CNode* node) const override {
    Core::StringView name = NameOf(node, m_name);
    // A literal operand is never evaluated: the match against its text decides, flipped for !=.
    // For example, local-name() != 'a' on element a gives a match of true, m_equal is false, and
    // the result is false.
    if (m_literal) return (name == m_literal->GetText()) == m_equal;
    bool kept;
    // The kept flag filled by this evaluation is passed on below only for the evaluated operand;
    // the name string made here passes false.
    XInterface<CValue> value = m_site.Evaluate(m_other, context, kept);
    if (value->GetType() == CValue::StringType) {
      return (name == static_cast<const Xpath::CStringValue&>(*value).GetText()) == m_equal;
    }
    // Numbers, booleans and node sets compare by their own rules.
    XInterface<CValue> named = new Xpath::CStringValue(Core::String(name));
    int32_t op = m_equal ? CompareEqual : CompareNotEqual;
    CEvaluationCache* cache = context->GetEvaluationCache();
    // The operands keep the order in which the source wrote them.
    return m_nameFirst ? CompareValues(context, op, *named, *value, cache, false, kept)
                       : CompareValues(context, op, *value, *named, cache, kept, false);
  }

private:
  EName m_name;
  bool m_equal;
  bool m_nameFirst;
  const Xpath::CExpr* m_other;
  // Null unless the other operand is a literal; it is checked first in Test.
  const CLiteralExpr* m_literal;
  COperandSite m_site;
};

class CSelfCondition final : public CNodeCondition {
public:
  explicit CSelfCondition(const Xpath::CNodeTest* test) : m_test(test) {}
  bool Test(CContext* context, const Dom::CNode* node) const override { return m_test->Match(context, node); }

private:
  const Xpath::CNodeTest* m_test;
};

class CNotCondition final : public CNodeCondition {
public:
  explicit CNotCondition(std::unique_ptr<CNodeCondition> operand) : m_operand(std::move(operand)) {}
  bool Test(CContext* context, const Dom::CNode* node) const override { return !m_operand->Test(context, node); }

private:
  std::unique_ptr<CNodeCondition> m_operand;
};

class CLogicalCondition final : public CNodeCondition {
public:
  CLogicalCondition(bool isAnd, std::unique_ptr<CNodeCondition> left, std::unique_ptr<CNodeCondition> right)
      : m_and(isAnd), m_left(std::move(left)), m_right(std::move(right)) {}
  // Worked through: for and, a false left gives !true = false without testing the right; for or, a
  // true left gives !false = true.
  bool Test(CContext* context, const Dom::CNode* node) const override {
    // The right operand only when the left one leaves the answer open.
    return m_left->Test(context, node) == m_and ? m_right->Test(context, node) : !m_and;
  }

private:
  bool m_and;
  std::unique_ptr<CNodeCondition> m_left;
  std::unique_ptr<CNodeCondition> m_right;
};

// Deeper shapes than this are left to the general evaluation, which walks
// long chains without recursion.
constexpr int MaxDepth = 32;

std::unique_ptr<CNodeCondition> ConditionOf(const Xpath::CExpr* expr, int depth) {
  // Each caller below passes a null operand up, so one part that is too deep leaves the whole
  // shape without a condition.
  if (depth > MaxDepth) return nullptr;
  if (auto* equality = dynamic_cast<const CEqualityExpr*>(expr)) {
    EName name;
    // Code 0 is taken as =, any other code as !=.
    bool equal = equality->GetCode() == 0;
    if (IsNameOfContextNode(equality->GetLeft().Get(), name)) {
      return std::make_unique<CNameComparison>(name, equal, true, equality->GetRight().Get());
    }
    if (IsNameOfContextNode(equality->GetRight().Get(), name)) {
      return std::make_unique<CNameComparison>(name, equal, false, equality->GetLeft().Get());
    }
    // An equality with no name of the context node on either side is not converted.
    return nullptr;
  }
  if (const Xpath::CNodeTest* test = SelfTest(expr)) return std::make_unique<CSelfCondition>(test);
  auto* call = dynamic_cast<const CFunctionCallExpr*>(expr);
  if (IsCoreCall(call, u"not", 1) || IsCoreCall(call, u"boolean", 1)) {
    std::unique_ptr<CNodeCondition> operand = ConditionOf(call->GetArguments()[0].Get(), depth + 1);
    // boolean() of a condition is the condition itself, so its operand is returned unwrapped. A
    // null operand goes up as null in either case.
    if (!operand || call->GetLocalName() == u"boolean") return operand;
    return std::make_unique<CNotCondition>(std::move(operand));
  }
  bool isAnd = dynamic_cast<const CAndExpr*>(expr) != nullptr;
  if (isAnd || dynamic_cast<const COrExpr*>(expr)) {
    // Both classes are read through their common binary base.
    auto* binary = static_cast<const CBinaryExpr*>(expr);
    std::unique_ptr<CNodeCondition> left = ConditionOf(binary->GetLeft().Get(), depth + 1);
    // The right operand is not examined once the left one has no condition.
    if (!left) return nullptr;
    std::unique_ptr<CNodeCondition> right = ConditionOf(binary->GetRight().Get(), depth + 1);
    if (!right) return nullptr;
    return std::make_unique<CLogicalCondition>(isAnd, std::move(left), std::move(right));
  }
  return nullptr;
}

} // namespace

// The root is at depth 0, so levels down to depth 32 (33 in all) are converted.
std::unique_ptr<CNodeCondition> CNodeCondition::Of(const Xpath::CExpr* expr) { return ConditionOf(expr, 0); }

} // namespace XpathPrivate
