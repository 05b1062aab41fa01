/*
 * Answers a host's questions about a compiled expression by matching the kind tags of its parts
 * through ExprAs, and questions about expression text by scanning it with the engine's tokenizer.
 * The tree questions look one or two levels deep: a step, a one-step relative path, a call and its
 * single argument. Deeper questions are handed to the plan analysis. The text questions first look
 * for a character or substring the answer needs, so text without it is never tokenized.
 */
#include "xpath/Shape.h"

#include "xpath/Axis.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Tokenizer.h"
#include "xpath/XpathException.h"
#include "xpath/plan/ContextDependence.h"
#include "xpath/plan/ExprAnalysis.h"

namespace Xpath {

namespace {

// The step when it has no predicates, else null.
const CStepExpr* BareStep(const CStepExpr* step) {
  return step && step->GetPredicates().empty() ? step : nullptr;
}

// Whether a token of the text passes the test, up to the first that does
// not scan.
template <class TTest>
bool AnyToken(Core::StringView text, TTest test) {
  XpathPrivate::CTokenizer tokenizer;
  tokenizer.SetInput(text);
  XpathPrivate::CToken token;
  // A scan error ends the search with false, but the tokens before the bad one still count: in "$x
  // ! 1" the variable passes the test before the lone "!" raises.
  try {
    do {
      tokenizer.NextToken(token);
      if (test(token)) return true;
    } while (token.kind != XpathPrivate::TokenEnd);
  } catch (const CXpathException&) {
  }
  return false;
}

} // namespace

const CStepExpr* PlainStep(const CExpr* expr) {
  if (auto* step = XpathPrivate::ExprAs<CStepExpr>(expr)) return BareStep(step);
  auto* path = XpathPrivate::ExprAs<CPathExpr>(expr);
  // Only a relative path of exactly one step qualifies; a leading "/" or a start expression makes
  // the path more than its step.
  if (!path || path->IsAbsolute() || path->GetStart() || path->GetSteps().size() != 1) return nullptr;
  return BareStep(path->GetSteps()[0].Get());
}

bool IsContextNode(const CExpr* expr) {
  const CStepExpr* step = PlainStep(expr);
  return step && step->GetAxisCode() == CAxis::Self && step->GetNodeTest()->GetKind() == CNodeTest::Node;
}

const std::vector<Core::XInterface<CExpr>>* UnionOperands(const CExpr* expr) {
  auto* both = XpathPrivate::ExprAs<XpathPrivate::CUnionExpr>(expr);
  return both ? &both->GetOperands() : nullptr;
}

Core::StringView CoreCallOnContextNode(const CExpr* expr) {
  auto* call = XpathPrivate::ExprAs<XpathPrivate::CFunctionCallExpr>(expr);
  if (!call || !call->GetCore()) return {};
  const std::vector<Core::XInterface<CExpr>>& arguments = call->GetArguments();
  // A core function is bound only to an unprefixed name, so the local name returned is the whole
  // name written. Two or more arguments, or one argument other than the context node, give empty.
  if (arguments.empty() || (arguments.size() == 1 && IsContextNode(arguments[0].Get()))) return call->GetLocalName();
  return {};
}

bool IsNumberLiteral(const CExpr* expr, CNumber& value) {
  auto* number = XpathPrivate::ExprAs<XpathPrivate::CNumberExpr>(expr);
  if (number) value = number->GetValue();
  return number != nullptr;
}

bool IsPositionFreeTest(const CExpr* expr) { return XpathPrivate::IsPositionFreeTest(expr); }

bool ReadsVariables(const CExpr* expr) { return XpathPrivate::ReadsVariables(expr); }

// Any access other than Walk counts as an index access as planned; whether an index exists is only
// found at evaluation.
bool ReadsFromIndex(const CStepExpr* step) { return step->GetPlan().access != XpathPrivate::CStepPlan::Walk; }

const Core::String* NodeTestPrefix(const CNodeTest* test) { return XpathPrivate::TestPrefix(test); }

bool IsUnprefixedName(const CNodeTest* test) { return XpathPrivate::IsUnprefixedName(test); }

bool WritesVariableReference(Core::StringView text) {
  // Text without "$" cannot hold a variable reference, so it is never tokenized.
  if (text.find(u'$') == Core::StringView::npos) return false;
  return AnyToken(text, [](const XpathPrivate::CToken& token) {
    return token.kind == XpathPrivate::TokenVariableReference;
  });
}

bool WritesCallOf(Core::StringView text, Core::StringView name) {
  // A name absent from the text cannot be a function-name token. When it is present, the token
  // text must equal it exactly, so a call written "p:f" does not match "f".
  if (text.find(name) == Core::StringView::npos) return false;
  return AnyToken(text, [name](const XpathPrivate::CToken& token) {
    return token.kind == XpathPrivate::TokenFunctionName && token.text == name;
  });
}

} // namespace Xpath
