#include "xpath/plan/ConditionPlan.h"

#include "xpath/CoreFunctionTable.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/evaluation/CompareValues.h"
#include "xpath/plan/ContextDependence.h"
#include "xpath/plan/ExprAnalysis.h"

namespace XpathPrivate {

using Core::XInterface;
using NodeConditions::XCondition;

namespace {

// The host answers core names with the core functions.
bool IsCoreCall(const CFunctionCallExpr* call, const char16_t* name, size_t arguments) {
  return call && call->GetCore() && call->GetArguments().size() == arguments && call->GetLocalName() == name;
}

// The step alone of a relative path (self::x, ., a name), or null.
const Xpath::CStepExpr* OnlyStep(const Xpath::CExpr* expr) {
  auto* path = ExprAs<Xpath::CPathExpr>(expr);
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
  return test && test->GetKind() == Xpath::CNodeTest::Node;
}

// local-name(), name(.) and namespace-uri() of the context node: which
// name, or false for any other expression.
bool IsNameOfContextNode(const Xpath::CExpr* expr, ENodeName& name) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (!call || !call->GetCore()) return false;
  const std::vector<XInterface<Xpath::CExpr>>& arguments = call->GetArguments();
  if (arguments.size() > 1 || (arguments.size() == 1 && !IsContextNode(arguments[0].Get()))) return false;
  const Core::String& function = call->GetLocalName();
  if (function == u"local-name") name = ENodeName::Local;
  else if (function == u"name") name = ENodeName::Qualified;
  else if (function == u"namespace-uri") name = ENodeName::NamespaceUri;
  else return false;
  return true;
}

// What the plan pass gives the conditions it makes.
struct CPlanInputs {
  Xpath::CFunctionLibrary* functions;
  Xpath::CContext* constants;
};

COperandSite SiteOf(const Xpath::CExpr* operand, const CPlanInputs& inputs) {
  COperandSite site;
  site.Settle(DependenceOf(operand, inputs.functions), ReadsVariables(operand, inputs.functions));
  return site;
}

// A constant evaluated once, with the core functions of constants.
CConstantValue ConstantValue(const Xpath::CExpr* expr, bool positional, Xpath::CContext* constants) {
  CConstantValue constant;
  if (!constants) return constant;
  try {
    XInterface<Xpath::CValue> value = expr->Evaluate(constants);
    if (positional && value->GetType() == Xpath::CValue::NumberType) {
      constant.number = value->GetNumber();
      constant.state = CConstantValue::Position;
    } else {
      bool kept = Xpath::CValueConverter(constants).ToBoolean(*value);
      constant.state = kept ? CConstantValue::True : CConstantValue::False;
    }
  } catch (const Core::IException&) {
    constant.state = CConstantValue::Unknown;
  }
  return constant;
}

// Deeper shapes than this are left to the general evaluation, which walks
// long chains without recursion.
constexpr int MaxDepth = 32;

// A child, attribute or self step (. among them) without predicates.
bool LocalStepOf(const Xpath::CExpr* expr, CLocalStep& out) {
  const Xpath::CStepExpr* step = OnlyStep(expr);
  if (!step) return false;
  switch (step->GetAxisCode()) {
  case Xpath::CAxis::Child:
    out = {step->GetNodeTest().Get(), CLocalStep::Child, IsUnprefixedName(step->GetNodeTest().Get())};
    return true;
  case Xpath::CAxis::Attribute: out = {step->GetNodeTest().Get(), CLocalStep::Attribute}; return true;
  case Xpath::CAxis::Self: out = {step->GetNodeTest().Get(), CLocalStep::Self}; return true;
  default: return false;
  }
}

// position() or last() without arguments: which, or false for another
// expression.
bool IsContextNumberCall(const Xpath::CExpr* expr, bool& size) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (!call || !call->GetCore() || !call->GetArguments().empty()) return false;
  ECoreContext reads = call->GetCore()->context;
  size = reads == ECoreContext::Size;
  return size || reads == ECoreContext::Position;
}

// count(step) for a local step.
bool IsLocalCount(const Xpath::CExpr* expr, CLocalStep& step) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  return IsCoreCall(call, u"count", 1) && LocalStepOf(call->GetArguments()[0].Get(), step);
}

// A comparison of a local step, count(step), position() or last() with a
// literal or a constant number (either side), or null.
XCondition ComparisonOf(const CBinaryExpr* binary, int32_t op, const CPlanInputs& inputs,
                                             CIndexKey* key) {
  for (int side = 0; side < 2; ++side) {
    const Xpath::CExpr* subject = side == 0 ? binary->GetLeft().Get() : binary->GetRight().Get();
    const Xpath::CExpr* other = side == 0 ? binary->GetRight().Get() : binary->GetLeft().Get();
    int32_t ordered = side == 0 ? op : Mirror(op);
    auto* literal = ExprAs<CLiteralExpr>(other);
    Xpath::CNumber number;
    CLocalStep step;
    if (!literal && !IsConstantNumber(other, number)) {
      if (DependenceOf(other, inputs.functions) <= ContextFree && LocalStepOf(subject, step)) {
        // @name = operand with a name without prefix: the attributes it
        // keeps are found by their value.
        if (key && ordered == CompareEqual && step.axis == CLocalStep::Attribute && IsUnprefixedName(step.test)) {
          key->kind = CIndexKey::AttributeValue;
          key->attribute = step.test;
          key->operand = other;
          key->site = SiteOf(other, inputs);
        }
        return NodeConditions::StepOperand(step, ordered, side == 0, subject, other, SiteOf(other, inputs));
      }
      continue;
    }
    if (LocalStepOf(subject, step)) {
      // @name = 'text' compares text with text: the attributes it keeps are
      // found by their value.
      if (key && literal && ordered == CompareEqual && step.axis == CLocalStep::Attribute &&
          IsUnprefixedName(step.test)) {
        key->kind = CIndexKey::AttributeValue;
        key->attribute = step.test;
        key->operand = other;
        key->literal = &literal->GetText();
        key->site = SiteOf(other, inputs);
      }
      return NodeConditions::StepValue(step, ordered, literal, number);
    }
    if (literal) number = Xpath::CValueConverter::StringToNumber(literal->GetText());
    if (IsLocalCount(subject, step)) return NodeConditions::Count(step, ordered, number);
    bool size;
    if (IsContextNumberCall(subject, size)) return NodeConditions::ContextNumber(size, ordered, number);
  }
  return nullptr;
}

// key: for a whole predicate only.
XCondition ConditionOf(const Xpath::CExpr* expr, int depth, const CPlanInputs& inputs,
                                            CIndexKey* key) {
  if (depth > MaxDepth) return nullptr;
  if (auto* equality = ExprAs<CEqualityExpr>(expr)) {
    ENodeName name;
    bool equal = equality->GetCode() == CompareEqual;
    for (int side = 0; side < 2; ++side) {
      const Xpath::CExpr* named = side == 0 ? equality->GetLeft().Get() : equality->GetRight().Get();
      const Xpath::CExpr* other = side == 0 ? equality->GetRight().Get() : equality->GetLeft().Get();
      if (!IsNameOfContextNode(named, name)) continue;
      // local-name() = operand: the elements it keeps are found by their
      // local name.
      if (key && name == ENodeName::Local && equal) {
        key->kind = CIndexKey::LocalName;
        key->operand = other;
        if (auto* literal = ExprAs<CLiteralExpr>(other)) key->literal = &literal->GetText();
        key->site = SiteOf(other, inputs);
      }
      return NodeConditions::Name(name, equal, side == 0, other, SiteOf(other, inputs));
    }
  }
  // A whole predicate that is a constant number is a position, which the
  // general evaluation compares without reading the node.
  Xpath::CNumber position;
  if (IsConstantExpr(expr) && (depth > 0 || !IsConstantNumber(expr, position))) {
    return NodeConditions::Constant(expr, depth == 0, ConstantValue(expr, depth == 0, inputs.constants));
  }
  if (auto* equality = ExprAs<CEqualityExpr>(expr)) return ComparisonOf(equality, equality->GetCode(), inputs, key);
  if (auto* relational = ExprAs<CRelationalExpr>(expr)) {
    return ComparisonOf(relational, relational->GetCode(), inputs, nullptr);
  }
  if (const Xpath::CNodeTest* test = SelfTest(expr)) return NodeConditions::Self(test);
  CLocalStep step;
  if (LocalStepOf(expr, step)) return NodeConditions::Exists(step);
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (IsCoreCall(call, u"string", 1) && LocalStepOf(call->GetArguments()[0].Get(), step)) {
    return NodeConditions::FirstString(step);
  }
  if (IsCoreCall(call, u"not", 1) || IsCoreCall(call, u"boolean", 1)) {
    XCondition operand = ConditionOf(call->GetArguments()[0].Get(), depth + 1, inputs, nullptr);
    if (!operand || call->GetLocalName() == u"boolean") return operand;
    return NodeConditions::Not(std::move(operand));
  }
  bool isAnd = expr->GetKind() == Xpath::CExpr::EKind::And;
  if (isAnd || expr->GetKind() == Xpath::CExpr::EKind::Or) {
    auto* binary = static_cast<const CBinaryExpr*>(expr);
    XCondition left = ConditionOf(binary->GetLeft().Get(), depth + 1, inputs, nullptr);
    if (!left) return nullptr;
    XCondition right = ConditionOf(binary->GetRight().Get(), depth + 1, inputs, nullptr);
    if (!right) return nullptr;
    return NodeConditions::Logical(isAnd, std::move(left), std::move(right));
  }
  return nullptr;
}

} // namespace

CIndexKey PlanChildKey(const CBinaryExpr* equality, Xpath::CFunctionLibrary* functions) {
  CIndexKey key;
  // A link of a chain compares the value of the links before it.
  if (equality->GetCode() != CompareEqual || equality->LeftIsLink()) return key;
  for (int side = 0; side < 2; ++side) {
    const Xpath::CExpr* subject = side == 0 ? equality->GetLeft().Get() : equality->GetRight().Get();
    const Xpath::CExpr* other = side == 0 ? equality->GetRight().Get() : equality->GetLeft().Get();
    CLocalStep step;
    if (!LocalStepOf(subject, step) || step.axis != CLocalStep::Child || !step.plainName) continue;
    auto* literal = ExprAs<CLiteralExpr>(other);
    Xpath::CNumber number;
    // A number compares by number, never by text.
    if (!literal && (IsConstantNumber(other, number) || DependenceOf(other, functions) > ContextFree)) continue;
    key.kind = CIndexKey::ChildValue;
    key.attribute = step.test;
    key.operand = other;
    if (literal) key.literal = &literal->GetText();
    key.site = SiteOf(other, CPlanInputs{functions, nullptr});
    break;
  }
  return key;
}

XCondition PlanCondition(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions, Xpath::CContext* constants,
                         CIndexKey* key) {
  if (key) *key = CIndexKey();
  return ConditionOf(expr, 0, CPlanInputs{functions, constants}, key);
}

} // namespace XpathPrivate
