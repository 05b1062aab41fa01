/*
 * Shape-only checks used to plan predicates: whether an expression is a constant or a constant
 * number, which last position a predicate can keep, whether it can raise an error, and whether it
 * ignores position and size. The error check records in CRaiseConditions the prefixes, variables
 * and fixed host functions it depends on. Hold then tests those records against a concrete
 * context. CLeadingRaiseCheck::Settle runs the error check over a run of leading predicates and
 * keeps the combined conditions. The two constant checks stop at a depth limit and answer false.
 */
#include "xpath/plan/ExprAnalysis.h"

#include <algorithm>

#include "xpath/Context.h"
#include "xpath/CoreFunctionTable.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/evaluation/CompareValues.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;

namespace {

using EKind = Xpath::CExpr::EKind;

// True when the value of expr cannot depend on the context position or
// size: no position() or last() outside the predicates of inner steps, and
// no function whose behaviour is unknown here.
bool IsPositionFree(const Xpath::CExpr* expr) {
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative:
    // A chain is position free only when every operand is.
    return AllOperandsOfChain(expr, [](const Xpath::CExpr* operand) { return IsPositionFree(operand); });
  case EKind::Unary: return IsPositionFree(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get());
  case EKind::Path: {
    auto* path = static_cast<const Xpath::CPathExpr*>(expr);
    // The step predicates of a relative or absolute path see their own positions, so only a start
    // can read the outer position.
    return !path->GetStart() || path->IsAbsolute() || IsPositionFree(path->GetStart().Get());
  }
  // The filter's predicates see the primary's nodes, so only the primary matters.
  case EKind::Filter: return IsPositionFree(static_cast<const CFilterExpr*>(expr)->GetPrimary().Get());
  case EKind::Union:
    for (const XInterface<Xpath::CExpr>& operand : static_cast<const CUnionExpr*>(expr)->GetOperands()) {
      if (!IsPositionFree(operand.Get())) return false;
    }
    return true;
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // The host answers core names with the core functions.
    if (!call->GetCore() || call->GetCore()->ReadsPositionOrSize()) return false;
    // Even a core call that reads neither position nor size is position free only if every
    // argument is.
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      if (!IsPositionFree(argument.Get())) return false;
    }
    return true;
  }
  case EKind::Literal:
  case EKind::Number:
  case EKind::Variable: return true;
  case EKind::Root:
  case EKind::Step:
  case EKind::Host: return false;
  }
  return false;
}

// Matches only the core position() with no arguments.
bool IsPositionCall(const Xpath::CExpr* expr) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  return call && call->GetArguments().empty() && call->GetCore() &&
         call->GetCore()->context == ECoreContext::Position;
}

// A bound as a last position: none below 1, and the 32-bit positions never
// pass the top of their range.
int32_t ClampPosition(double last) {
  // The negated test also catches NaN. For example, 2.0 gives 2, 0.5 and NaN give 0 (nothing
  // kept), and 3e10 gives INT32_MAX.
  if (!(last >= 1)) return 0;
  return last >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(last);
}

// True when the value of expr is a node set whenever its evaluation succeeds
// and the conditions added hold.
bool IsNodeSetExpr(const Xpath::CExpr* expr, CRaiseConditions& conditions) {
  switch (expr->GetKind()) {
  case EKind::Variable: {
    auto* variable = static_cast<const CVariableReferenceExpr*>(expr);
    // Accepted on condition that Hold finds the variable bound to a node set.
    conditions.AddVariable(variable->GetPrefix(), variable->GetLocalName(), true);
    return true;
  }
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // A core function's result type comes from its table entry.
    if (call->GetCore()) return call->GetCore()->resultType == CValue::NodeSetType;
    // Another function without arguments may be a fixed one of the host.
    if (!call->GetPrefix().empty() || !call->GetArguments().empty()) return false;
    // Accepted on condition that Hold finds the function fixed as a node set.
    conditions.AddFixedFunction(call->GetLocalName(), true);
    return true;
  }
  case EKind::Path:
  case EKind::Union:
  case EKind::Filter:
  case EKind::Root:
  case EKind::Step: return true;
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative:
  case EKind::Unary:
  case EKind::Literal:
  case EKind::Number:
  case EKind::Host: return false;
  }
  return false;
}

bool IsStepErrorFree(const Xpath::CStepExpr& step, CRaiseConditions& conditions) {
  const Xpath::CNodeTest* test = step.GetNodeTest().Get();
  // A prefixed name test needs its prefix declared when Hold runs.
  if (const Core::String* prefix = TestPrefix(test)) conditions.AddPrefix(*prefix);
  for (const XInterface<Xpath::CPredicate>& predicate : step.GetPredicates()) {
    if (!IsErrorFree(predicate->GetExpr().Get(), conditions)) return false;
  }
  return true;
}

} // namespace

bool IsConstantNumber(const Xpath::CExpr* expr, Xpath::CNumber& out, int depth) {
  // Folding stops at depth 8, so deeper arithmetic is not treated as a constant number.
  if (depth > 8) return false;
  switch (expr->GetKind()) {
  case EKind::Number: out = static_cast<const CNumberExpr*>(expr)->GetValue(); return true;
  case EKind::Unary:
    if (!IsConstantNumber(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get(), out, depth + 1)) return false;
    // A unary expression negates its operand, so -(2) gives -2.
    out = -out;
    return true;
  case EKind::Additive:
  case EKind::Multiplicative: {
    auto* binary = static_cast<const CBinaryExpr*>(expr);
    Xpath::CNumber a, b;
    if (!IsConstantNumber(binary->GetLeft().Get(), a, depth + 1) ||
        !IsConstantNumber(binary->GetRight().Get(), b, depth + 1)) {
      return false;
    }
    // Folds with the same Arithmetic helper for each operator. For example, 2 * 3 gives 6 and 3 -
    // 1 gives 2.
    out = Arithmetic(expr->GetKind(), binary->GetCode(), a, b);
    return true;
  }
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Variable:
  case EKind::Literal:
  case EKind::FunctionCall:
  case EKind::Root:
  case EKind::Step:
  case EKind::Path:
  case EKind::Filter:
  case EKind::Union:
  case EKind::Host: return false;
  }
  return false;
}

bool IsConstantExpr(const Xpath::CExpr* expr, int depth) {
  // Depth limit of 32. Deeper trees are reported as not constant.
  if (depth > 32) return false;
  switch (expr->GetKind()) {
  case EKind::Literal:
  case EKind::Number: return true;
  case EKind::Unary: return IsConstantExpr(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get(), depth + 1);
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative: {
    auto* binary = static_cast<const CBinaryExpr*>(expr);
    return IsConstantExpr(binary->GetLeft().Get(), depth + 1) && IsConstantExpr(binary->GetRight().Get(), depth + 1);
  }
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // A core function counts as constant only if it is context free for this argument count and
    // every argument is constant.
    if (!call->GetCore() || !call->GetCore()->IsContextFree(call->GetArguments().size())) return false;
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      if (!IsConstantExpr(argument.Get(), depth + 1)) return false;
    }
    return true;
  }
  case EKind::Variable:
  case EKind::Root:
  case EKind::Step:
  case EKind::Path:
  case EKind::Filter:
  case EKind::Union:
  case EKind::Host: return false;
  }
  return false;
}

// Returns the highest position the predicate can keep: 0 when it keeps none, -1 when there is no
// known bound. For example, [3] gives 3, [2.5] gives 0, and [position() < 3.5] gives ceiling(3.5)
// - 1 = 3.
int32_t LastKeptPosition(const Xpath::CExpr* expr) {
  Xpath::CNumber n;
  if (IsConstantNumber(expr, n)) {
    // Kept only where it equals the position.
    return n.Floor() == n ? ClampPosition(n.GetValue()) : 0;
  }
  if (expr->GetKind() != EKind::Equality && expr->GetKind() != EKind::Relational) return -1;
  auto* binary = static_cast<const CBinaryExpr*>(expr);
  // As if position() stood on the left.
  int32_t code = binary->GetCode();
  bool left = IsPositionCall(binary->GetLeft().Get()) && IsConstantNumber(binary->GetRight().Get(), n);
  if (!left) {
    if (!IsPositionCall(binary->GetRight().Get()) || !IsConstantNumber(binary->GetLeft().Get(), n)) return -1;
    // 3 > position() is read as position() < 3, which gives 2.
    code = Mirror(code);
  }
  switch (code) {
  case CompareEqual: return n.Floor() == n ? ClampPosition(n.GetValue()) : 0;
  case CompareLess:
    // A comparison with NaN is never true, so no node is kept.
    if (n.IsNaN()) return 0;
    // +Infinity sets no bound. -Infinity yields a negative value, which clamps to 0.
    return n.IsPositiveInfinity() ? -1 : ClampPosition(n.Ceiling().GetValue() - 1);
  case CompareLessOrEqual:
    if (n.IsNaN()) return 0;
    return n.IsPositiveInfinity() ? -1 : ClampPosition(n.Floor().GetValue());
  case CompareGreater:
  // A lower bound leaves the end open, unless NaN makes the test always false.
  case CompareGreaterOrEqual: return n.IsNaN() ? 0 : -1;
  default: return -1;
  }
}

// Answers true when the evaluation cannot raise an error, provided the conditions it adds to
// conditions hold at evaluation time.
bool IsErrorFree(const Xpath::CExpr* expr, CRaiseConditions& conditions) {
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative:
    return AllOperandsOfChain(expr,
                              [&](const Xpath::CExpr* operand) { return IsErrorFree(operand, conditions); });
  case EKind::Unary: return IsErrorFree(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get(), conditions);
  case EKind::Literal:
  case EKind::Number:
  case EKind::Root: return true;
  case EKind::Variable: {
    auto* variable = static_cast<const CVariableReferenceExpr*>(expr);
    // The variable must be bound when Hold runs, with a value of a kind Hold accepts.
    conditions.AddVariable(variable->GetPrefix(), variable->GetLocalName(), false);
    return true;
  }
  case EKind::Path: {
    auto* path = static_cast<const Xpath::CPathExpr*>(expr);
    const Xpath::CExpr* start = path->GetStart().Get();
    // A start other than / must give a node set for the steps to apply to it, and must itself be
    // free of errors.
    if (start && !path->IsAbsolute() && !(IsNodeSetExpr(start, conditions) && IsErrorFree(start, conditions))) return false;
    for (const XInterface<Xpath::CStepExpr>& step : path->GetSteps()) {
      if (!IsStepErrorFree(*step, conditions)) return false;
    }
    return true;
  }
  case EKind::Step: return IsStepErrorFree(*static_cast<const Xpath::CStepExpr*>(expr), conditions);
  case EKind::Filter: {
    auto* filter = static_cast<const CFilterExpr*>(expr);
    const Xpath::CExpr* primary = filter->GetPrimary().Get();
    if (!IsErrorFree(primary, conditions)) return false;
    // A filter without predicates passes the primary's value through, so that value need not be a
    // node set.
    if (filter->GetPredicates().empty()) return true;
    if (!IsNodeSetExpr(primary, conditions)) return false;
    for (const XInterface<Xpath::CPredicate>& predicate : filter->GetPredicates()) {
      if (!IsErrorFree(predicate->GetExpr().Get(), conditions)) return false;
    }
    return true;
  }
  case EKind::Union:
    for (const XInterface<Xpath::CExpr>& operand : static_cast<const CUnionExpr*>(expr)->GetOperands()) {
      if (!IsNodeSetExpr(operand.Get(), conditions) || !IsErrorFree(operand.Get(), conditions)) return false;
    }
    return true;
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // A prefixed call names a function this check cannot inspect.
    if (!call->GetPrefix().empty()) return false;
    const auto& arguments = call->GetArguments();
    if (const CCoreFunction* core = call->GetCore()) {
      if (!core->AcceptsCount(arguments.size())) return false;
      // A core function whose first argument must be a node set is checked for that shape.
      if (core->nodeSetArgument && !arguments.empty() && !IsNodeSetExpr(arguments[0].Get(), conditions)) {
        return false;
      }
      for (const XInterface<Xpath::CExpr>& argument : arguments) {
        if (!IsErrorFree(argument.Get(), conditions)) return false;
      }
      return true;
    }
    // A host call with arguments is not checked. One without arguments is accepted if Hold finds
    // it fixed.
    if (!arguments.empty()) return false;
    conditions.AddFixedFunction(call->GetLocalName(), false);
    return true;
  }
  case EKind::Host: return false;
  }
  return false;
}

// Example with last positions [5, -1, 2, -1]: the first predicate comes before any unknown one,
// the second is unknown, and the third sets end to 2. So only predicates 0 and 1 are checked.
void CLeadingRaiseCheck::Settle(const Xpath::CPredicateList& predicates) {
  // Only the predicates before the last one of known positions matter,
  // and only when one of unknown positions comes before that.
  size_t end = 0;
  bool unknown = false;
  for (size_t i = 0; i < predicates.size(); ++i) {
    if (predicates[i]->GetLastPosition() < 0) unknown = true;
    else if (unknown) end = i;
  }
  m_count = 0;
  m_conditions = CRaiseConditions();
  for (size_t i = 0; i < end; ++i) {
    // Works on a copy, so a predicate that may raise adds no conditions. m_count counts the
    // leading predicates that passed, up to the first that fails.
    CRaiseConditions trial = m_conditions;
    if (!IsErrorFree(predicates[i]->GetExpr().Get(), trial)) break;
    m_conditions = std::move(trial);
    ++m_count;
  }
}

void CRaiseConditions::AddPrefix(const Core::String& prefix) {
  // Each prefix is kept once.
  if (std::find(m_prefixes.begin(), m_prefixes.end(), prefix) == m_prefixes.end()) m_prefixes.push_back(prefix);
}

void CRaiseConditions::Add(std::vector<CName>& names, const Core::String& prefix, const Core::String& localName,
                           bool nodeSet) {
  for (CName& name : names) {
    if (name.prefix == prefix && name.localName == localName) {
      // A duplicate keeps the stronger need: the entry needs a node set if any use of it does.
      name.nodeSet = name.nodeSet || nodeSet;
      return;
    }
  }
  names.push_back({prefix, localName, nodeSet});
}

void CRaiseConditions::AddVariable(const Core::String& prefix, const Core::String& localName, bool nodeSet) {
  Add(m_variables, prefix, localName, nodeSet);
}

void CRaiseConditions::AddFixedFunction(const Core::String& localName, bool nodeSet) {
  Add(m_functions, Core::String(), localName, nodeSet);
}

bool CRaiseConditions::Hold(CContext* context) const {
  // Without a library every needed function counts as Varying, so Hold fails.
  if (!m_functions.empty()) {
    Xpath::CFunctionLibrary* functions = context->GetFunctionLibrary();
    for (const CName& function : m_functions) {
      using Xpath::CFunctionLibrary;
      CFunctionLibrary::EFixedCall call =
          functions ? functions->GetFixedCall(Core::StringView(), function.localName) : CFunctionLibrary::Varying;
      // Any fixed kind is enough unless a node set is needed, which requires FixedNodeSet.
      if (call == CFunctionLibrary::Varying || (function.nodeSet && call != CFunctionLibrary::FixedNodeSet)) {
        return false;
      }
    }
  }
  Xpath::CNamespaceDeclarationSet* namespaces = context->GetNamespaceDeclarationSet();
  Core::String uri;
  for (const Core::String& prefix : m_prefixes) {
    // Every recorded prefix must resolve in the context's namespace declarations.
    if (!namespaces || !namespaces->GetNamespaceUri(prefix, uri)) return false;
  }
  Xpath::CVariableBindingSet* bindings = context->GetVariableBindingSet();
  for (const CName& variable : m_variables) {
    // Cleared so that an unprefixed variable is looked up with an empty namespace URI.
    uri.clear();
    if (!variable.prefix.empty() && (!namespaces || !namespaces->GetNamespaceUri(variable.prefix, uri))) return false;
    XInterface<CValue> value;
    try {
      if (bindings) value = bindings->PeekValue(uri, variable.localName);
    } catch (const Core::IException&) {
      // A host that fails to give the value now fails where the reference
      // is evaluated, if it is.
      return false;
    }
    // An unbound variable fails the check.
    if (!value) return false;
    int32_t type = value->GetType();
    if (type == CValue::NodeSetType) {
      if (!value->GetNodeSet() || value->GetNodeSet()->MayRaise()) return false;
    } else if (variable.nodeSet || type > CValue::StringType) {
      return false;
    }
  }
  return true;
}

// True when a predicate never reads the position or size and its value is never a number. A number
// would be compared with the position instead of tested. For example, [@a = 1] can pass, while
// [count(a)] cannot, because count returns a number.
bool IsPositionFreeTest(const Xpath::CExpr* expr) {
  // A number would be compared with the position.
  bool neverNumber = false;
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Path:
  case EKind::Union:
  case EKind::Literal: neverNumber = true; break;
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // A host call's result type is unknown, so it may be a number.
    neverNumber = call->GetCore() && call->GetCore()->resultType != CValue::NumberType;
    break;
  }
  case EKind::Additive:
  case EKind::Multiplicative:
  case EKind::Unary:
  case EKind::Variable:
  case EKind::Number:
  case EKind::Root:
  case EKind::Step:
  case EKind::Filter:
  case EKind::Host: neverNumber = false; break;
  }
  return neverNumber && IsPositionFree(expr);
}

} // namespace XpathPrivate
