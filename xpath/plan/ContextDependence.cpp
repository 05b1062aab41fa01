/*
 * Works out, from the shape of an expression alone, what of the evaluation context its value can
 * depend on, and separately whether it reads anything that can change from one evaluation to the
 * next. DependenceOf walks the tree and merges the results of the operands with Max, so the answer
 * is the strongest dependence of any part. ReadsVariables walks the same tree, predicates
 * included, and looks for variables, fixed host calls and host parts. Both take the same optional
 * function library, whose fixed calls count as context free.
 */
#include "xpath/plan/ContextDependence.h"

#include <algorithm>

#include "xpath/CoreFunctionTable.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"

namespace XpathPrivate {

using Core::XInterface;
using EKind = Xpath::CExpr::EKind;

namespace {

// Relies on the order of EDependence: a larger value is a stronger dependence.
EDependence Max(EDependence a, EDependence b) { return std::max(a, b); }

// Only a call without prefix and without arguments that the library does not report as Varying;
// with no library, no call is fixed.
bool IsFixedCall(const CFunctionCallExpr& call, Xpath::CFunctionLibrary* functions) {
  return functions && call.GetPrefix().empty() && call.GetArguments().empty() &&
         functions->GetFixedCall(Core::StringView(), call.GetLocalName()) != Xpath::CFunctionLibrary::Varying;
}

// Core functions that read nothing of the context but their arguments. The
// host answers core names with the core functions; its fixed functions read
// nothing of the context either.
bool IsContextFreeCall(const CFunctionCallExpr& call, Xpath::CFunctionLibrary* functions) {
  // A core call is judged by its own table for this argument count. The caller still has to look
  // at the arguments.
  if (const CCoreFunction* core = call.GetCore()) return core->IsContextFree(call.GetArguments().size());
  return call.GetArguments().empty() && IsFixedCall(call, functions);
}

} // namespace

EDependence DependenceOf(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative: {
    // Starts at Constant, so a chain of literals and numbers stays Constant. For example, 1 + $x
    // gives ContextFree and 1 + @a gives ContextDependent.
    EDependence d = Constant;
    AllOperandsOfChain(expr, [&](const Xpath::CExpr* operand) {
      d = Max(d, DependenceOf(operand, functions));
      // Returning false stops the chain walk once ContextDependent is reached.
      return d != ContextDependent;
    });
    return d;
  }
  case EKind::Unary: return DependenceOf(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get(), functions);
  case EKind::Literal:
  case EKind::Number: return Constant;
  // The value comes from the host bindings, not the node list, so it is context free but not
  // constant.
  case EKind::Variable: return ContextFree;
  // / reads only the document of the context node.
  case EKind::Root: return DocumentDependent;
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    if (!IsContextFreeCall(*call, functions)) return ContextDependent;
    // Starts at ContextFree even when every argument is constant, so concat('a', 'b') gives
    // ContextFree.
    EDependence d = ContextFree;
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      d = Max(d, DependenceOf(argument.Get(), functions));
      if (d == ContextDependent) break;
    }
    return d;
  }
  // The steps and predicates of a path or filter see the nodes of its start
  // or primary, not the context.
  case EKind::Path: {
    auto* path = static_cast<const Xpath::CPathExpr*>(expr);
    if (path->IsAbsolute()) return DocumentDependent;
    // A relative path without a start reads the context node directly.
    if (!path->GetStart()) return ContextDependent;
    // $v/a gives Max(ContextFree, ContextFree), which is ContextFree.
    return Max(ContextFree, DependenceOf(path->GetStart().Get(), functions));
  }
  case EKind::Filter:
    return Max(ContextFree, DependenceOf(static_cast<const CFilterExpr*>(expr)->GetPrimary().Get(), functions));
  case EKind::Union: {
    EDependence d = ContextFree;
    for (const XInterface<Xpath::CExpr>& operand : static_cast<const CUnionExpr*>(expr)->GetOperands()) {
      d = Max(d, DependenceOf(operand.Get(), functions));
      if (d == ContextDependent) break;
    }
    return d;
  }
  case EKind::Step:
  // A bare step reads the context node. A host part is not known here, so it is taken as fully
  // dependent.
  case EKind::Host: return ContextDependent;
  }
  return ContextDependent;
}

namespace {

bool PredicatesReadVariables(const Xpath::CPredicateList& predicates, Xpath::CFunctionLibrary* functions) {
  for (const XInterface<Xpath::CPredicate>& predicate : predicates) {
    if (ReadsVariables(predicate->GetExpr().Get(), functions)) return true;
  }
  return false;
}

} // namespace

bool ReadsVariables(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  // A path without a start passes null here, and null reads nothing.
  if (!expr) return false;
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative:
    return !AllOperandsOfChain(expr,
                               [&](const Xpath::CExpr* operand) { return !ReadsVariables(operand, functions); });
  case EKind::Variable: return true;
  case EKind::Literal:
  case EKind::Number:
  case EKind::Root: return false;
  case EKind::Unary: return ReadsVariables(static_cast<const CUnaryExpr*>(expr)->GetOperand().Get(), functions);
  case EKind::FunctionCall: {
    auto* call = static_cast<const CFunctionCallExpr*>(expr);
    // A fixed host call may give another value in the next evaluation, so it counts as a read even
    // without arguments.
    if (IsFixedCall(*call, functions)) return true;
    for (const XInterface<Xpath::CExpr>& argument : call->GetArguments()) {
      if (ReadsVariables(argument.Get(), functions)) return true;
    }
    return false;
  }
  case EKind::Path: {
    auto* path = static_cast<const Xpath::CPathExpr*>(expr);
    if (ReadsVariables(path->GetStart().Get(), functions)) return true;
    for (const XInterface<Xpath::CStepExpr>& step : path->GetSteps()) {
      // Unlike DependenceOf, this looks inside step predicates: a variable anywhere in the tree
      // makes the value change between evaluations.
      if (PredicatesReadVariables(step->GetPredicates(), functions)) return true;
    }
    return false;
  }
  case EKind::Step:
    return PredicatesReadVariables(static_cast<const Xpath::CStepExpr*>(expr)->GetPredicates(), functions);
  case EKind::Filter: {
    auto* filter = static_cast<const CFilterExpr*>(expr);
    return ReadsVariables(filter->GetPrimary().Get(), functions) ||
           PredicatesReadVariables(filter->GetPredicates(), functions);
  }
  case EKind::Union:
    for (const XInterface<Xpath::CExpr>& operand : static_cast<const CUnionExpr*>(expr)->GetOperands()) {
      if (ReadsVariables(operand.Get(), functions)) return true;
    }
    return false;
  // A host part's reads are unknown, so it is taken to read.
  case EKind::Host: return true;
  }
  return true;
}

} // namespace XpathPrivate
