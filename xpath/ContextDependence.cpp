/*
 * Classifies an XPath expression by what of the evaluation context its value depends on, and uses
 * that to let an operand site take its value from the evaluation cache instead of evaluating it.
 * DependenceOf folds the dependences of the subexpressions with Max, so one context-dependent part
 * makes the whole context-dependent, and any node kind it does not know counts as
 * context-dependent. HasKeptOperands asks whether some part inside a predicate could be kept.
 * ReadsVariables asks whether an expression may read variables or fixed host calls, which a
 * lasting cache does not keep. COperandSite::Evaluate computes both answers once, on first use
 * with a cache, and stores them in the site.
 */
#include "xpath/ContextDependence.h"

#include <algorithm>

#include "xpath/CoreFunctionTable.h"
#include "xpath/EvaluationCache.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"

namespace XpathPrivate {

using Core::XInterface;

namespace {

// The later of the two in the enum's order; the walks below stop once the result reaches
// ContextDependent, as nothing raises it further.
EDependence Max(EDependence a, EDependence b) { return std::max(a, b); }

// True only for a call with no prefix and no arguments whose name the host library reports as
// anything other than Varying; a null library makes every such call varying.
bool IsFixedCall(const CFunctionCallExpr& call, Xpath::CFunctionLibrary* functions) {
  return functions && call.GetPrefix().empty() && call.GetArguments().empty() &&
         functions->GetFixedCall(Core::StringView(), call.GetLocalName()) != Xpath::CFunctionLibrary::Varying;
}

// Core functions that read nothing of the context but their arguments. The
// host answers core names with the core functions; its fixed functions read
// nothing of the context either.
bool IsContextFreeCall(const CFunctionCallExpr& call, Xpath::CFunctionLibrary* functions) {
  // A call bound to a core row asks the row with its argument count: string() reads the context
  // node, string($x) does not. Any other call is free only when it is fixed.
  if (const CCoreFunction* core = call.GetCore()) return core->IsContextFree(call.GetArguments().size());
  return call.GetArguments().empty() && IsFixedCall(call, functions);
}

// Only these two ranks are handed to the evaluation cache; Constant and ContextDependent operands
// are evaluated anew each time.
bool IsKept(EDependence d) { return d == ContextFree || d == DocumentDependent; }

// Declared ahead because PredicatesKeep and this overload call each other.
bool HasKeptOperands(const Xpath::CExpr* expr, bool inPredicate, Xpath::CFunctionLibrary* functions);

// Each predicate's expression is searched as lying inside a predicate, whatever flag the caller
// had.
bool PredicatesKeep(const Xpath::CPredicateList& predicates, Xpath::CFunctionLibrary* functions) {
  for (const XInterface<Xpath::CPredicate>& predicate : predicates) {
    if (HasKeptOperands(predicate->GetExpr().Get(), true, functions)) return true;
  }
  return false;
}

bool HasKeptOperands(const Xpath::CExpr* expr, bool inPredicate, Xpath::CFunctionLibrary* functions) {
  // Inside a predicate, a whole expression that can be kept ends the search; outside one, only the
  // structure is walked until a predicate is reached.
  if (inPredicate && IsKept(DependenceOf(expr, functions))) return true;
  if (auto* binary = dynamic_cast<const CBinaryExpr*>(expr)) {
    // Chains are walked along their left operands without recursion.
    while (binary) {
      // Each right operand gets its own check; the left operand becomes the next link of the
      // chain.
      if (HasKeptOperands(binary->GetRight().Get(), inPredicate, functions)) return true;
      expr = binary->GetLeft().Get();
      binary = dynamic_cast<const CBinaryExpr*>(expr);
    }
    // The leftmost operand, the first one in the chain that is not binary.
    return HasKeptOperands(expr, inPredicate, functions);
  }
  if (auto* unary = dynamic_cast<const CUnaryExpr*>(expr)) {
    return HasKeptOperands(unary->GetOperand().Get(), inPredicate, functions);
  }
  if (auto* call = dynamic_cast<const CFunctionCallExpr*>(expr)) {
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      if (HasKeptOperands(argument.Get(), inPredicate, functions)) return true;
    }
    return false;
  }
  if (auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr)) {
    // The start of an absolute path is not searched; the predicates of its steps still are.
    if (path->GetStart() && !path->IsAbsolute() && HasKeptOperands(path->GetStart().Get(), inPredicate, functions)) {
      return true;
    }
    for (const XInterface<Xpath::CStepExpr>& step : path->GetSteps()) {
      if (PredicatesKeep(step->GetPredicates(), functions)) return true;
    }
    return false;
  }
  if (auto* step = dynamic_cast<const Xpath::CStepExpr*>(expr)) return PredicatesKeep(step->GetPredicates(), functions);
  if (auto* filter = dynamic_cast<const CFilterExpr*>(expr)) {
    return HasKeptOperands(filter->GetPrimary().Get(), inPredicate, functions) ||
           PredicatesKeep(filter->GetPredicates(), functions);
  }
  if (auto* unionExpr = dynamic_cast<const CUnionExpr*>(expr)) {
    for (const XInterface<Xpath::CExpr>& operand : unionExpr->GetOperands()) {
      if (HasKeptOperands(operand.Get(), inPredicate, functions)) return true;
    }
  }
  // Also reached by a union with no matching operand and by any other node kind.
  return false;
}

} // namespace

// Example: $a + 1 gives Max(Constant from 1, ContextFree from $a) = ContextFree, while $a +
// position() stops at the right operand with ContextDependent.
EDependence DependenceOf(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  if (auto* binary = dynamic_cast<const CBinaryExpr*>(expr)) {
    EDependence d = Constant;
    // Chains are walked along their left operands without recursion.
    while (binary && d != ContextDependent) {
      d = Max(d, DependenceOf(binary->GetRight().Get(), functions));
      expr = binary->GetLeft().Get();
      binary = dynamic_cast<const CBinaryExpr*>(expr);
    }
    // The leftmost operand is read only when the chain is not already context-dependent.
    return d == ContextDependent ? d : Max(d, DependenceOf(expr, functions));
  }
  if (auto* unary = dynamic_cast<const CUnaryExpr*>(expr)) return DependenceOf(unary->GetOperand().Get(), functions);
  if (dynamic_cast<const CLiteralExpr*>(expr) || dynamic_cast<const CNumberExpr*>(expr)) return Constant;
  if (dynamic_cast<const CVariableReferenceExpr*>(expr)) return ContextFree;
  // A root expression ranks DocumentDependent, which Evaluate passes to the cache as a flag.
  if (dynamic_cast<const CRootExpr*>(expr)) return DocumentDependent;
  if (auto* call = dynamic_cast<const CFunctionCallExpr*>(expr)) {
    // A call that reads the context node, position or size decides at once; otherwise its
    // arguments can only raise the result from ContextFree, so concat($a, 'x') stays ContextFree.
    if (!IsContextFreeCall(*call, functions)) return ContextDependent;
    EDependence d = ContextFree;
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      d = Max(d, DependenceOf(argument.Get(), functions));
      if (d == ContextDependent) break;
    }
    return d;
  }
  // The steps and predicates of a path or filter see the nodes of its start
  // or primary, not the context.
  if (auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr)) {
    // An absolute path depends only on the document; a relative path without a start begins at the
    // context node; with a start, as in $v/a, only the start counts, raised to at least
    // ContextFree.
    if (path->IsAbsolute()) return DocumentDependent;
    if (!path->GetStart()) return ContextDependent;
    return Max(ContextFree, DependenceOf(path->GetStart().Get(), functions));
  }
  if (auto* filter = dynamic_cast<const CFilterExpr*>(expr)) {
    return Max(ContextFree, DependenceOf(filter->GetPrimary().Get(), functions));
  }
  if (auto* unionExpr = dynamic_cast<const CUnionExpr*>(expr)) {
    EDependence d = ContextFree;
    for (const XInterface<Xpath::CExpr>& operand : unionExpr->GetOperands()) {
      d = Max(d, DependenceOf(operand.Get(), functions));
      if (d == ContextDependent) break;
    }
    return d;
  }
  // Steps, a null expression and any node kind not listed above count as ContextDependent.
  return ContextDependent;
}

// Starts outside a predicate, so the top expression itself is not checked.
bool HasKeptOperands(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  return HasKeptOperands(expr, false, functions);
}

namespace {

bool PredicatesReadVariables(const Xpath::CPredicateList& predicates, Xpath::CFunctionLibrary* functions) {
  for (const XInterface<Xpath::CPredicate>& predicate : predicates) {
    if (ReadsVariables(predicate->GetExpr().Get(), functions)) return true;
  }
  return false;
}

} // namespace

// Returns false only where every part is shown to read no variable; variables, fixed host calls
// and unknown node kinds give true.
bool ReadsVariables(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  // A missing expression, such as the start of a path that has none, reads nothing.
  if (!expr) return false;
  if (auto* binary = dynamic_cast<const CBinaryExpr*>(expr)) {
    // Chains are walked along their left operands without recursion.
    while (binary) {
      if (ReadsVariables(binary->GetRight().Get(), functions)) return true;
      expr = binary->GetLeft().Get();
      binary = dynamic_cast<const CBinaryExpr*>(expr);
    }
    return ReadsVariables(expr, functions);
  }
  if (dynamic_cast<const CVariableReferenceExpr*>(expr)) return true;
  if (dynamic_cast<const CLiteralExpr*>(expr) || dynamic_cast<const CNumberExpr*>(expr) ||
      dynamic_cast<const CRootExpr*>(expr)) {
    return false;
  }
  if (auto* unary = dynamic_cast<const CUnaryExpr*>(expr)) return ReadsVariables(unary->GetOperand().Get(), functions);
  if (auto* call = dynamic_cast<const CFunctionCallExpr*>(expr)) {
    // A fixed host call counts as reading variables, so a lasting cache never keeps it.
    if (IsFixedCall(*call, functions)) return true;
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      if (ReadsVariables(argument.Get(), functions)) return true;
    }
    return false;
  }
  if (auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr)) {
    // The start is searched even for an absolute path.
    if (ReadsVariables(path->GetStart().Get(), functions)) return true;
    for (const XInterface<Xpath::CStepExpr>& step : path->GetSteps()) {
      if (PredicatesReadVariables(step->GetPredicates(), functions)) return true;
    }
    return false;
  }
  if (auto* step = dynamic_cast<const Xpath::CStepExpr*>(expr)) {
    return PredicatesReadVariables(step->GetPredicates(), functions);
  }
  if (auto* filter = dynamic_cast<const CFilterExpr*>(expr)) {
    return ReadsVariables(filter->GetPrimary().Get(), functions) ||
           PredicatesReadVariables(filter->GetPredicates(), functions);
  }
  if (auto* unionExpr = dynamic_cast<const CUnionExpr*>(expr)) {
    for (const XInterface<Xpath::CExpr>& operand : unionExpr->GetOperands()) {
      if (ReadsVariables(operand.Get(), functions)) return true;
    }
    return false;
  }
  // Any other node kind is assumed to read variables.
  return true;
}

XInterface<Xpath::CValue> COperandSite::Evaluate(const Xpath::CExpr* operand, Xpath::CContext* context,
                                                 bool& kept) const {
  // kept tells the caller whether the value came from the cache.
  kept = false;
  CEvaluationCache* cache = context->GetEvaluationCache();
  // Without a cache nothing is classified.
  if (!cache) return operand->Evaluate(context);
  // A negative value means not yet computed; it is filled in once, with the function library of
  // the first context that has a cache.
  if (m_dependence < 0) m_dependence = DependenceOf(operand, context->GetFunctionLibrary());
  if (!IsKept(EDependence(m_dependence))) return operand->Evaluate(context);
  // A lasting cache keeps no operand that may read variables; that check also runs once and is
  // stored as 0 or 1.
  if (cache->IsLasting()) {
    if (m_readsVariables < 0) m_readsVariables = ReadsVariables(operand, context->GetFunctionLibrary()) ? 1 : 0;
    if (m_readsVariables == 1) return operand->Evaluate(context);
  }
  kept = true;
  // The flag tells the cache whether the value depends on the document; the other kept rank is
  // ContextFree.
  return cache->GetValue(operand, m_dependence == DocumentDependent, context);
}

} // namespace XpathPrivate
