/*
 * Parses XPath expression text by recursive descent, one method per grammar production, from
 * ParseExpr down through or, and, equality, relational, additive, multiplicative, unary, union,
 * path and primary expressions. Every production looks at one token of lookahead in m_token; the
 * Accept primitives consume it only when its kind matches and then read the next one. Parse resets
 * the nesting depth, reads the first token, parses, requires the end of input and runs the plan
 * pass before the tree is handed out. CNestingGuard objects on the stack count nesting so that
 * deep input raises instead of exhausting the stack. Errors are raised as Xpath::CXpathException
 * with numeric codes.
 */
#include "xpath/Parser.h"

#include "xml/tree/QName.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/XpathException.h"
#include "xpath/plan/Plan.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CExpr;

// Adds all levels before checking, so one guard can count a whole run of minus signs. On overflow
// it takes its own levels back before throwing, because a guard whose constructor throws never
// runs its destructor, and the depth would otherwise stay raised.
CParser::CNestingGuard::CNestingGuard(CParser& parser, int32_t levels) : m_parser(parser), m_levels(levels) {
  m_parser.m_depth += levels;
  if (m_parser.m_depth > MaxNesting) {
    m_parser.m_depth -= levels;
    throw Xpath::CXpathException(6);
  }
}

// The tree is moved into out only after the trailing-token check and planning succeed, so on any
// exception out keeps what it held before.
XInterface<CExpr>& CParser::Parse(XInterface<CExpr>& out, Core::StringView text) {
  m_depth = 0;
  m_tokenizer.SetInput(text);
  ReadToken();
  XInterface<CExpr> expr = ParseExpr();
  // ParseExpr stops at the first token it cannot continue with, so leftover input such as the
  // second number of "1 2" raises here.
  if (m_token.kind != TokenEnd) throw Xpath::CXpathException(6);
  PlanExpr(expr.Get(), m_functions);
  out = std::move(expr);
  return out;
}

void CParser::PlanStep(Xpath::CStepExpr* step) { XpathPrivate::PlanStep(step, m_functions); }

// ReadToken overwrites m_token, so a caller must take what it needs from the token before
// accepting it, as the other Accept variants do.
bool CParser::Accept(int32_t kind) {
  if (m_token.kind != kind) return false;
  ReadToken();
  return true;
}

bool CParser::AcceptWithCode(int32_t kind, int32_t& code) {
  if (m_token.kind != kind) return false;
  code = m_token.code;
  ReadToken();
  return true;
}

bool CParser::AcceptNumber(int32_t kind, Xpath::CNumber& number) {
  if (m_token.kind != kind) return false;
  number = m_token.number;
  ReadToken();
  return true;
}

bool CParser::AcceptWithText(int32_t kind, Core::String& text) {
  if (m_token.kind != kind) return false;
  // The text is moved rather than copied, since the current token is replaced by ReadToken
  // straight after.
  text = std::move(m_token.text);
  ReadToken();
  return true;
}

// Operator names arrive as one token kind that carries a code, so both the kind and the code must
// match.
bool CParser::AcceptOperatorName(int32_t code) {
  if (m_token.kind != TokenOperatorName || m_token.code != code) return false;
  ReadToken();
  return true;
}

void CParser::Expect(int32_t kind, int32_t errorCode) {
  if (!Accept(kind)) throw Xpath::CXpathException(errorCode);
}

bool CParser::IsAbbreviatedStep() const { return m_token.kind == TokenDot || m_token.kind == TokenDotDot; }

// The token kinds that can begin a step: an axis name, "@", a name test, a node type, or the
// abbreviated "." and "..".
bool CParser::StartsStep() const {
  switch (m_token.kind) {
  case TokenAxisName:
  case TokenAt:
  case TokenNameTest:
  case TokenNodeType:
    return true;
  default:
    return IsAbbreviatedStep();
  }
}

// ParsePathExpr relies on this to choose between a location path and a filter expression, so any
// token not listed here is left for the primary productions.
bool CParser::StartsLocationPath() const {
  return m_token.kind == TokenSlash || m_token.kind == TokenSlashSlash || StartsStep();
}

void CParser::SplitQName(Core::StringView name, Core::String& prefix, Core::String& localName) {
  Dom::CQNameParts parts = Dom::SplitQName(name);
  prefix.assign(parts.prefix);
  localName.assign(parts.localName);
}

// Parentheses, predicates and function arguments all re-enter through here, so each of them counts
// one level of nesting against MaxNesting.
XInterface<CExpr> CParser::ParseExpr() {
  CNestingGuard guard(*this);
  return ParseOrExpr();
}

// Operators are joined left-associatively: "a or b or c" builds Or(Or(a, b), c), so a long chain
// grows by iteration rather than by recursion and adds no nesting depth.
XInterface<CExpr> CParser::ParseOrExpr() {
  XInterface<CExpr> result = ParseAndExpr();
  while (AcceptOperatorName(OperatorOr)) {
    XInterface<CExpr> right = ParseAndExpr();
    result = Core::Make<COrExpr>(result, right);
  }
  return result;
}

XInterface<CExpr> CParser::ParseAndExpr() {
  XInterface<CExpr> result = ParseEqualityExpr();
  while (AcceptOperatorName(OperatorAnd)) {
    XInterface<CExpr> right = ParseEqualityExpr();
    result = Core::Make<CAndExpr>(result, right);
  }
  return result;
}

namespace {

// Operands joined left to right by the operators of one precedence:
// nextOperator accepts the next one and answers its code, or -1 at the end.
template <class TExpr, class Operand, class Operator>
XInterface<CExpr> ParseLeftToRight(Operand operand, Operator nextOperator) {
  XInterface<CExpr> result = operand();
  // nextOperator consumes the operator token itself; when it answers -1, the token that ended the
  // chain stays current for the caller.
  for (int32_t code = nextOperator(); code >= 0; code = nextOperator()) {
    XInterface<CExpr> right = operand();
    result = Core::Make<TExpr>(code, result, right);
  }
  return result;
}

} // namespace

XInterface<CExpr> CParser::ParseEqualityExpr() {
  // The codes are those of CompareValues, which CEqualityExpr carries.
  return ParseLeftToRight<CEqualityExpr>([&] { return ParseRelationalExpr(); }, [&]() -> int32_t {
    if (Accept(TokenEqual)) return CompareEqual;
    if (Accept(TokenNotEqual)) return CompareNotEqual;
    return -1;
  });
}

XInterface<CExpr> CParser::ParseRelationalExpr() {
  return ParseLeftToRight<CRelationalExpr>([&] { return ParseAdditiveExpr(); }, [&]() -> int32_t {
    if (Accept(TokenLess)) return CompareLess;
    if (Accept(TokenGreater)) return CompareGreater;
    if (Accept(TokenLessEqual)) return CompareLessOrEqual;
    if (Accept(TokenGreaterEqual)) return CompareGreaterOrEqual;
    return -1;
  });
}

XInterface<CExpr> CParser::ParseAdditiveExpr() {
  return ParseLeftToRight<CAdditiveExpr>([&] { return ParseMultiplicativeExpr(); }, [&]() -> int32_t {
    // Codes 0 and 1 are the ones CAdditiveExpr reads for + and -.
    if (Accept(TokenPlus)) return 0;
    if (Accept(TokenMinus)) return 1;
    return -1;
  });
}

XInterface<CExpr> CParser::ParseMultiplicativeExpr() {
  return ParseLeftToRight<CMultiplicativeExpr>([&] { return ParseUnaryExpr(); }, [&]() -> int32_t {
    // Codes 0, 1 and 2 are the ones CMultiplicativeExpr reads for *, div and mod.
    if (Accept(TokenMultiply)) return 0;
    if (AcceptOperatorName(OperatorDiv)) return 1;
    if (AcceptOperatorName(OperatorMod)) return 2;
    return -1;
  });
}

// Unary minus binds looser than union: "-a|b" negates the whole union. For "--x" minus is 2, the
// guard counts 2 levels and the result is Unary(Unary(x)).
XInterface<CExpr> CParser::ParseUnaryExpr() {
  // Each minus sign is one node; they are counted as nesting levels.
  int32_t minus = 0;
  while (Accept(TokenMinus)) ++minus;
  // Without a minus sign nothing is wrapped, so no level is counted.
  if (minus == 0) return ParseUnionExpr();
  CNestingGuard guard(*this, minus);
  XInterface<CExpr> result = ParseUnionExpr();
  for (int32_t i = 0; i < minus; ++i) result = Core::Make<CUnaryExpr>(result);
  return result;
}

// A single operand is returned as it stands; with bars, every operand goes into one flat
// CUnionExpr instead of nested pairs.
XInterface<CExpr> CParser::ParseUnionExpr() {
  XInterface<CExpr> first = ParsePathExpr();
  if (!Accept(TokenBar)) return first;
  XInterface<CUnionExpr> unionExpr = Core::Make<CUnionExpr>();
  unionExpr->AddOperand(first);
  do {
    unionExpr->AddOperand(ParsePathExpr());
  } while (Accept(TokenBar));
  return unionExpr;
}

// A filter followed by "/" or "//" becomes the start of a path; the steps that follow are
// required, so "$v/" raises.
XInterface<CExpr> CParser::ParsePathExpr() {
  if (StartsLocationPath()) return ParseLocationPath();
  XInterface<CExpr> filter = ParseFilterExpr();
  if (m_token.kind != TokenSlash && m_token.kind != TokenSlashSlash) return filter;
  XInterface<Xpath::CPathExpr> path = Core::Make<Xpath::CPathExpr>(filter);
  ParseSteps(*path, true);
  return path;
}

// A leading single slash may stand alone, so "/" is a path of the root with no steps; after "//" a
// step is required.
XInterface<CExpr> CParser::ParseLocationPath() {
  if (m_token.kind == TokenSlash || m_token.kind == TokenSlashSlash) {
    XInterface<Xpath::CPathExpr> path = Core::Make<Xpath::CPathExpr>(true);
    ParseSteps(*path, m_token.kind == TokenSlashSlash);
    return path;
  }
  // A relative path begins with a step parsed here; ParseSteps then adds one step per following
  // "/" or "//".
  XInterface<Xpath::CPathExpr> path = Core::Make<Xpath::CPathExpr>(false);
  path->AddStep(ParseStep());
  ParseSteps(*path, true);
  return path;
}

void CParser::ParseSteps(Xpath::CPathExpr& path, bool stepRequired) {
  for (;;) {
    bool doubled;
    if (Accept(TokenSlash)) doubled = false;
    else if (Accept(TokenSlashSlash)) doubled = true;
    else return;
    // This return can fire only for the leading slash of an absolute path, because stepRequired is
    // true on every other call and after the first step.
    if (!stepRequired && !doubled && !StartsStep()) return;
    // "//" expands to a descendant-or-self::node() step before the next one, so "a//b" yields the
    // three steps a, descendant-or-self::node() and b.
    if (doubled) {
      path.AddStep(Core::Make<Xpath::CStepExpr>(XInterface<Xpath::CAxis>(Core::Make<CDescendantOrSelfAxis>()),
                                                XInterface<Xpath::CNodeTest>(Core::Make<CNodeNodeTest>())));
    }
    path.AddStep(ParseStep());
    stepRequired = true;
  }
}

XInterface<Xpath::CStepExpr> CParser::ParseStep() {
  // "." and ".." return before the predicate loop below, so they take no predicates here.
  if (IsAbbreviatedStep()) return ParseAbbreviatedStep();
  XInterface<Xpath::CAxis> axis = ParseAxisSpecifier();
  // Name tests match the principal node type of the axis, which the node test receives at
  // construction.
  XInterface<Xpath::CNodeTest> test = ParseNodeTest(Xpath::PrincipalNodeType(axis->GetAxisCode()));
  XInterface<Xpath::CStepExpr> step = Core::Make<Xpath::CStepExpr>(axis, test);
  // Each predicate is a full expression parsed through ParseExpr, so it counts one nesting level;
  // a missing "]" raises 10.
  while (Accept(TokenLeftBracket)) {
    step->AddPredicate(Core::Make<Xpath::CPredicate>(ParseExpr()));
    Expect(TokenRightBracket, 10);
  }
  return step;
}

// "." is self::node() and ".." is parent::node().
XInterface<Xpath::CStepExpr> CParser::ParseAbbreviatedStep() {
  XInterface<Xpath::CAxis> axis;
  if (Accept(TokenDot)) axis = Core::Make<CSelfAxis>();
  else if (Accept(TokenDotDot)) axis = Core::Make<CParentAxis>();
  else throw Xpath::CXpathException(11);
  return Core::Make<Xpath::CStepExpr>(axis, XInterface<Xpath::CNodeTest>(Core::Make<CNodeNodeTest>()));
}

// Maps an axis-name code from the tokenizer to a new axis object; any other code answers null.
XInterface<Xpath::CAxis> CreateAxis(int32_t axisNameCode) {
  switch (axisNameCode) {
  case AxisNameAncestor: return Core::Make<CAncestorAxis>();
  case AxisNameAncestorOrSelf: return Core::Make<CAncestorOrSelfAxis>();
  case AxisNameAttribute: return Core::Make<CAttributeAxis>();
  case AxisNameChild: return Core::Make<CChildAxis>();
  case AxisNameDescendant: return Core::Make<CDescendantAxis>();
  case AxisNameDescendantOrSelf: return Core::Make<CDescendantOrSelfAxis>();
  case AxisNameFollowing: return Core::Make<CFollowingAxis>();
  case AxisNameFollowingSibling: return Core::Make<CFollowingSiblingAxis>();
  case AxisNameNamespace: return Core::Make<CNamespaceAxis>();
  case AxisNameParent: return Core::Make<CParentAxis>();
  case AxisNamePreceding: return Core::Make<CPrecedingAxis>();
  case AxisNamePrecedingSibling: return Core::Make<CPrecedingSiblingAxis>();
  case AxisNameSelf: return Core::Make<CSelfAxis>();
  default: return nullptr;
  }
}

XInterface<Xpath::CAxis> CParser::ParseAxisSpecifier() {
  int32_t code;
  if (AcceptWithCode(TokenAxisName, code)) {
    XInterface<Xpath::CAxis> axis = CreateAxis(code);
    // An explicit axis name must be followed by "::"; otherwise 7 is raised.
    Expect(TokenColonColon, 7);
    return axis;
  }
  return ParseAbbreviatedAxisSpecifier();
}

// "@" selects the attribute axis; without it the child axis is taken and no token is consumed.
XInterface<Xpath::CAxis> CParser::ParseAbbreviatedAxisSpecifier() {
  if (Accept(TokenAt)) return Core::Make<CAttributeAxis>();
  return Core::Make<CChildAxis>();
}

XInterface<Xpath::CNodeTest> CParser::ParseNodeTest(int32_t principalType) {
  Core::String text;
  if (AcceptWithText(TokenNameTest, text)) {
    Core::String prefix, localName;
    SplitQName(text, prefix, localName);
    // "*" is a wildcard, "p:*" a namespace test for prefix p, and any other name a name test whose
    // prefix may be empty.
    if (localName == u"*") {
      if (prefix.empty()) return Core::Make<CWildcardNodeTest>(principalType);
      return Core::Make<CNamespaceNodeTest>(std::move(prefix), principalType);
    }
    return Core::Make<CNameNodeTest>(std::move(prefix), std::move(localName), principalType);
  }
  int32_t code;
  if (AcceptWithCode(TokenNodeType, code)) {
    XInterface<Xpath::CNodeTest> test;
    switch (code) {
    case NodeTypeText: test = Core::Make<CTextNodeTest>(); break;
    case NodeTypeNode: test = Core::Make<CNodeNodeTest>(); break;
    case NodeTypeComment: test = Core::Make<CCommentNodeTest>(); break;
    // Every node-type code other than text, node and comment is taken as processing-instruction,
    // which alone may hold a literal, as in processing-instruction('x').
    default: {
      Expect(TokenLeftParen, 8);
      if (Accept(TokenRightParen)) return Core::Make<CProcessingInstructionNodeTest>();
      if (!AcceptWithText(TokenLiteral, text)) throw Xpath::CXpathException(11);
      Expect(TokenRightParen, 9);
      return Core::Make<CProcessingInstructionNodeTest>(std::move(text));
    }
    }
    // text(), node() and comment() require empty parentheses: "(" raises 8 and ")" raises 9.
    Expect(TokenLeftParen, 8);
    Expect(TokenRightParen, 9);
    return test;
  }
  throw Xpath::CXpathException(11);
}

XInterface<CExpr> CParser::ParseFilterExpr() {
  XInterface<CExpr> primary = ParsePrimaryExpr();
  // A filter without predicates evaluates to its primary's value unchanged,
  // so the primary stands for it.
  if (m_token.kind != TokenLeftBracket) return primary;
  XInterface<CFilterExpr> filter = Core::Make<CFilterExpr>(primary);
  while (Accept(TokenLeftBracket)) {
    filter->AddPredicate(Core::Make<Xpath::CPredicate>(ParseExpr()));
    Expect(TokenRightBracket, 10);
  }
  return filter;
}

// Alternatives are tried in order: variable reference, parenthesised expression, literal, number
// and function call; none of them matching raises 12.
XInterface<CExpr> CParser::ParsePrimaryExpr() {
  Core::String text;
  if (AcceptWithText(TokenVariableReference, text)) {
    Core::String prefix, localName;
    SplitQName(text, prefix, localName);
    return Core::Make<CVariableReferenceExpr>(std::move(prefix), std::move(localName));
  }
  if (Accept(TokenLeftParen)) {
    XInterface<CExpr> inner = ParseExpr();
    Expect(TokenRightParen, 9);
    // Parentheses leave no node of their own; their nesting was counted by the ParseExpr call.
    return inner;
  }
  if (AcceptWithText(TokenLiteral, text)) return Core::Make<CLiteralExpr>(std::move(text));
  Xpath::CNumber number;
  if (AcceptNumber(TokenNumber, number)) return Core::Make<CNumberExpr>(number);
  if (AcceptWithText(TokenFunctionName, text)) {
    Core::String prefix, localName;
    SplitQName(text, prefix, localName);
    return ParseFunctionCall(std::move(prefix), std::move(localName));
  }
  throw Xpath::CXpathException(12);
}

// Each argument is a full expression through ParseExpr; "f()" returns with no arguments, and
// "f(a,)" raises 12 when the empty argument reaches ParsePrimaryExpr.
XInterface<CExpr> CParser::ParseFunctionCall(Core::String prefix, Core::String localName) {
  XInterface<CFunctionCallExpr> call = Core::Make<CFunctionCallExpr>(std::move(prefix), std::move(localName));
  Expect(TokenLeftParen, 8);
  if (Accept(TokenRightParen)) return call;
  do {
    call->AddArgument(ParseExpr());
  } while (Accept(TokenComma));
  Expect(TokenRightParen, 9);
  return call;
}

} // namespace XpathPrivate
