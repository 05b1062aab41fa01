/*
 * Parses pattern text into a CPattern by recursive descent over the XPath tokenizer. Parse reads
 * the first token, ParsePattern collects the alternatives separated by "|", and each alternative
 * is a start pattern followed by steps joined by "/" or "//". A "//" becomes a descendant-or-self
 * step between the two steps around it. Steps accept only the child and attribute axes, and their
 * predicates are parsed as XPath expressions. When a resolver is given, prefixes are bound to URIs
 * during parsing.
 */
#include "xslt/stylesheet/patterns/PatternParser.h"

#include "xpath/Shape.h"
#include "xpath/XpathException.h"
#include "xslt/base/PatternException.h"

namespace XsltPrivate {

using Core::XInterface;
using enum Xpath::TokenKind;

XInterface<CPattern>& CPatternParser::Parse(XInterface<CPattern>& out, Core::StringView text) {
  GetTokenizer().SetInput(text);
  // Each production reads the current token, so one must be read before the first production runs.
  ReadToken();
  XInterface<CPattern> pattern = ParsePattern();
  // Leftover tokens are rejected here. For "a b", the current token after "a" is a name test
  // rather than the end.
  if (GetCurrentToken().kind != TokenEnd) throw CPatternException(CPatternException::InvalidPatternSyntax);
  // The output is assigned only after the whole text has parsed, so a thrown error leaves it
  // unchanged.
  out = std::move(pattern);
  return out;
}

void CPatternParser::ExpectToken(int32_t kind, int32_t patternErrorCode) {
  if (!Accept(kind)) throw CPatternException(patternErrorCode);
}

// The tokens that can begin a step: "@", a name test, a node type such as text(), and an axis
// name.
bool CPatternParser::IsStepStart() {
  switch (GetCurrentToken().kind) {
  case TokenAt:
  case TokenNameTest:
  case TokenNodeType:
  case TokenAxisName:
    return true;
  default:
    return false;
  }
}

XInterface<CPattern> CPatternParser::ParsePattern() {
  XInterface<CPattern> pattern = new CPattern;
  pattern->Add(ParseLocationPathPattern());
  while (Accept(TokenBar)) pattern->Add(ParseLocationPathPattern());
  return pattern;
}

XInterface<CLocationPathPattern> CPatternParser::ParseLocationPathPattern() {
  bool leadingSlash = GetCurrentToken().kind == TokenSlash;
  bool stepRequired = false;
  // For "/" and "//" the start does not consume the token, so the loop below reads it as the first
  // separator.
  XInterface<CLocationPathPattern> pattern = new CLocationPathPattern(ParseStartPattern(stepRequired));
  // With a start of none, the first step follows with no separator, as in "a/b".
  if (stepRequired) pattern->AddStep(ParseStepPattern());
  for (bool first = true;; first = false) {
    if (Accept(TokenSlash)) {
      // "/" alone, or "/" before "|".
      if (leadingSlash && first && !IsStepStart()) break;
      pattern->AddStep(ParseStepPattern());
    } else if (Accept(TokenSlashSlash)) {
      // "a//b" becomes a, a descendant-or-self step, then b.
      pattern->AddStep(new CDescendantOrSelfStepPattern);
      pattern->AddStep(ParseStepPattern());
    } else {
      break;
    }
  }
  return pattern;
}

XInterface<CStartPattern> CPatternParser::ParseStartPattern(bool& stepRequired) {
  stepRequired = false;
  int32_t kind = GetCurrentToken().kind;
  if (kind == TokenSlash || kind == TokenSlashSlash) return new CRootStartPattern;
  Core::String name;
  // Only a function-name token starts id() or key(). Any other token means the start is none and a
  // step must come first.
  if (!AcceptWithText(TokenFunctionName, name)) {
    stepRequired = true;
    return new CAnyStartPattern;
  }
  // id() accepts only one string literal, not an expression.
  if (name == u"id") {
    ExpectToken(TokenLeftParen, CPatternException::MissingOpenParen);
    Core::String ids = ParseLiteral();
    ExpectToken(TokenRightParen, CPatternException::MissingCloseParen);
    return new CIdStartPattern(ids);
  }
  if (name == u"key") {
    ExpectToken(TokenLeftParen, CPatternException::MissingOpenParen);
    Core::String keyName = ParseLiteral();
    ExpectToken(TokenComma, CPatternException::MissingComma);
    Core::String value = ParseLiteral();
    ExpectToken(TokenRightParen, CPatternException::MissingCloseParen);
    XInterface<CKeyStartPattern> key = new CKeyStartPattern(keyName, std::move(value));
    // Without a resolver, the prefix stays unresolved and is looked up in the match context at
    // each match.
    if (m_resolver && !key->GetPrefix().empty()) key->SetNamespaceUri(m_resolver(key->GetPrefix()));
    return key;
  }
  // Any other function, such as count(), is rejected.
  throw CPatternException(CPatternException::InvalidFunctionName, name);
}

Core::String CPatternParser::ParseLiteral() {
  Core::String text;
  if (!AcceptWithText(TokenLiteral, text)) throw CPatternException(CPatternException::MissingLiteral);
  return text;
}

XInterface<Xpath::CNodeTest> CPatternParser::ResolveNodeTest(const XInterface<Xpath::CNodeTest>& test) {
  if (!m_resolver) return test;
  const Core::String* prefix = Xpath::NodeTestPrefix(test.Get());
  if (!prefix) return test;
  // "x:a" becomes a test of x's URI and local name a. A prefixed wildcard such as "x:*" keeps only
  // the URI.
  if (test->GetKind() == Xpath::CNodeTest::QName) return new CExpandedNameTest(m_resolver(*prefix), test->GetLocalName());
  return new CExpandedNameTest(m_resolver(*prefix));
}

XInterface<CStepPattern> CPatternParser::ParseStepPattern() {
  XInterface<Xpath::CAxis> axis = ParseAxisSpecifier();
  int32_t axisCode = axis->GetAxisCode();
  // Axes such as ancestor:: or self:: are rejected.
  if (axisCode != Xpath::CAxis::Child && axisCode != Xpath::CAxis::Attribute) {
    throw CPatternException(CPatternException::InvalidAxisName);
  }
  XInterface<Xpath::CStepExpr> step = new Xpath::CStepExpr(axis, ResolveNodeTest(ParseNodeTest(Xpath::PrincipalNodeType(axisCode))));
  while (Accept(TokenLeftBracket)) {
    step->AddPredicate(new Xpath::CPredicate(ParseExpr()));
    // A missing "]" raises the XPath exception, not a pattern exception.
    Expect(TokenRightBracket, Xpath::CXpathException::MissingCloseBracket);
  }
  PlanStep(step.Get());
  if (axisCode == Xpath::CAxis::Attribute) return new CAttributeStepPattern(step);
  return new CChildStepPattern(step);
}

} // namespace XsltPrivate
