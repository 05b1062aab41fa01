/*
 * Tests the XPath parser through the test fixture's Compile and ParseError helpers, checking the
 * built tree by downcasting its nodes. It covers the error code for each malformed text, the tree
 * shapes for precedence, associativity and path abbreviations, and the kind and comparison code
 * each expression reports. It also covers the step plan each path's last step gets at compile
 * time, the child value key on equality, planning again with and without a host library, and the
 * nesting limit. Each test compiles its own expressions, so the tests share no state and need no
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/evaluation/CompareValues.h"
#include "xpath/support/EvalFixture.h"

namespace {

using namespace XpathPrivate;
using XpathTest::Compile;
using XpathTest::ParseError;
using Core::XInterface;

// Returns null when the node is not of class T, so ASSERT_TRUE(As<T>(x)) checks a node's class
// before the chained As<T>(x)->Get... calls below walk into its children.
template <class T>
const T* As(const Core::XInterface<Xpath::CExpr>& expr) {
  return dynamic_cast<const T*>(expr.Get());
}

// ParseError gives -1 when the text parses and otherwise the parser's error code, which is
// compared exactly. Texts cut short after an operator, comma or opening bracket (including the
// empty text) share one code, and a slash or axis with no step after it shares another.
TEST(Parser, SyntaxErrors) {
  struct Case {
    const char16_t* text;
    int code;
  } cases[] = {
      {u"..[1]", 6},      {u"1 2", 6},           {u"a)", 6},        {u"a/", 11},
      {u"child::", 11},   {u"@", 11},            {u"processing-instruction(foo)", 11},
      {u"text(1)", 9},    {u"f(", 12},           {u"f(1", 9},       {u"f(1,)", 12},
      {u"a[1", 10},       {u"(1", 9},            {u"", 12},         {u"1 +", 12},
      {u"//", 11},        {u"a//", 11},          {u"$x/", 11},      {u"- ", 12},
      {u"a | ", 12},      {u"'abc", 1},          {u"1 foo 2", 3},   {u"foo::x", 5},
      {u"a[]", 12},       {u"/ 1", 6},
  };
  // Streaming the UTF-8 text names the failing case, since the loop otherwise reports only the two
  // codes.
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.code) << Core::ToUtf8(c.text);

  // These are the edge cases the grammar must still accept: "/" alone and before "|", doubled
  // unary minus, and "* * *", where the middle star reads as multiplication and the outer ones as
  // name tests.
  const char16_t* valid[] = {u"/",         u"/ | x",        u"//a",        u"a//b",     u"$x/a",
                             u"(1)",       u"..",           u"../a",       u"@*",       u"p:*",
                             u"self::node()", u"- - 1",     u"1 - -1",     u"a[1][2]",  u"f()",
                             u"f(1, 'a', $x)", u"processing-instruction()", u"processing-instruction('t')",
                             u"(a)[1]/b",  u"*",            u"* * *",      u"/*",       u"//@x"};
  for (const char16_t* text : valid) EXPECT_EQ(ParseError(text), -1) << Core::ToUtf8(text);
}

TEST(Parser, ShapesOfExpressions) {
  // Left-associative chains of one operator.
  auto minus = Compile(u"1 - 2 - 3");
  // "1 - 2 - 3" groups as (1 - 2) - 3: the outer node's left is another additive node and its
  // right is the number 3.
  ASSERT_TRUE(As<CAdditiveExpr>(minus));
  EXPECT_TRUE(As<CAdditiveExpr>(As<CAdditiveExpr>(minus)->GetLeft()));
  EXPECT_TRUE(As<CNumberExpr>(As<CAdditiveExpr>(minus)->GetRight()));

  // a or (b and c)
  auto orExpr = Compile(u"a or b and c");
  // "or" binds looser than "and", so the top node is the or, with the and on its right.
  ASSERT_TRUE(As<COrExpr>(orExpr));
  EXPECT_TRUE(As<CAndExpr>(As<COrExpr>(orExpr)->GetRight()));

  auto unionExpr = Compile(u"a | b | c");
  ASSERT_TRUE(As<CUnionExpr>(unionExpr));
  // A chain of unions is flattened into one node with all three operands, not nested pairs.
  EXPECT_EQ(As<CUnionExpr>(unionExpr)->GetOperands().size(), 3u);

  auto root = Compile(u"/");
  ASSERT_TRUE(As<Xpath::CPathExpr>(root));
  EXPECT_TRUE(As<Xpath::CPathExpr>(root)->IsAbsolute());
  // "/" alone is an absolute path with no steps.
  EXPECT_TRUE(As<Xpath::CPathExpr>(root)->GetSteps().empty());

  auto rootUnion = Compile(u"/ | x");
  ASSERT_TRUE(As<CUnionExpr>(rootUnion));
  // The lone "/" ends before "|", so the union has two operands: the root path and x.
  EXPECT_EQ(As<CUnionExpr>(rootUnion)->GetOperands().size(), 2u);

  auto descendants = Compile(u"//a");
  ASSERT_TRUE(As<Xpath::CPathExpr>(descendants));
  const auto& steps = As<Xpath::CPathExpr>(descendants)->GetSteps();
  // "//a" expands to descendant-or-self::node() followed by child::a.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0]->GetAxisCode(), Xpath::CAxis::DescendantOrSelf);
  EXPECT_EQ(steps[0]->GetNodeTest()->GetKind(), Xpath::CNodeTest::Node);
  EXPECT_EQ(steps[1]->GetAxisCode(), Xpath::CAxis::Child);
  EXPECT_EQ(steps[1]->GetNodeTest()->GetLocalName(), u"a");

  auto inner = Compile(u"a//b");
  // a//b gives three steps: child::a, the inserted descendant-or-self::node(), and child::b.
  EXPECT_EQ(As<Xpath::CPathExpr>(inner)->GetSteps().size(), 3u);

  auto filterPath = Compile(u"$x/a");
  ASSERT_TRUE(As<Xpath::CPathExpr>(filterPath));
  // A path that starts from a filter expression keeps that expression as its start and is not
  // absolute.
  EXPECT_TRUE(As<CVariableReferenceExpr>(As<Xpath::CPathExpr>(filterPath)->GetStart()));
  EXPECT_FALSE(As<Xpath::CPathExpr>(filterPath)->IsAbsolute());

  auto filtered = Compile(u"$x[1][2]");
  ASSERT_TRUE(As<CFilterExpr>(filtered));
  // Successive predicates on a filter expression are collected in one filter node, not nested
  // filters.
  EXPECT_EQ(As<CFilterExpr>(filtered)->GetPredicates().size(), 2u);

  auto negations = Compile(u"- - 1");
  ASSERT_TRUE(As<CUnaryExpr>(negations));
  // Each leading minus makes its own unary node.
  EXPECT_TRUE(As<CUnaryExpr>(As<CUnaryExpr>(negations)->GetOperand()));

  // For each one-step path, this gives the axis code and node test kind expected of its first
  // step. The abbreviations "@", "." and ".." map to the attribute, self and parent axes.
  struct AxisCase {
    const char16_t* text;
    int32_t axis;
    int32_t test;
  } axes[] = {
      {u"@*", Xpath::CAxis::Attribute, Xpath::CNodeTest::Wildcard},
      {u"p:*", Xpath::CAxis::Child, Xpath::CNodeTest::NamespaceWildcard},
      {u"self::node()", Xpath::CAxis::Self, Xpath::CNodeTest::Node},
      {u"..", Xpath::CAxis::Parent, Xpath::CNodeTest::Node},
      {u".", Xpath::CAxis::Self, Xpath::CNodeTest::Node},
      {u"ancestor::p:x", Xpath::CAxis::Ancestor, Xpath::CNodeTest::QName},
      {u"ancestor-or-self::text()", Xpath::CAxis::AncestorOrSelf, Xpath::CNodeTest::Text},
      {u"descendant::comment()", Xpath::CAxis::Descendant, Xpath::CNodeTest::Comment},
      {u"following::processing-instruction()", Xpath::CAxis::Following, Xpath::CNodeTest::ProcessingInstruction},
      {u"following-sibling::processing-instruction('t')", Xpath::CAxis::FollowingSibling,
       Xpath::CNodeTest::ProcessingInstructionWithLiteral},
      {u"namespace::*", Xpath::CAxis::Namespace, Xpath::CNodeTest::Wildcard},
      {u"preceding::x", Xpath::CAxis::Preceding, Xpath::CNodeTest::QName},
      {u"preceding-sibling::x", Xpath::CAxis::PrecedingSibling, Xpath::CNodeTest::QName},
      {u"descendant-or-self::x", Xpath::CAxis::DescendantOrSelf, Xpath::CNodeTest::QName},
      {u"parent::x", Xpath::CAxis::Parent, Xpath::CNodeTest::QName},
      {u"attribute::x", Xpath::CAxis::Attribute, Xpath::CNodeTest::QName},
      {u"child::x", Xpath::CAxis::Child, Xpath::CNodeTest::QName},
  };
  for (const auto& c : axes) {
    auto path = Compile(c.text);
    ASSERT_TRUE(As<Xpath::CPathExpr>(path)) << Core::ToUtf8(c.text);
    // at(0) throws, rather than reading past the end, if a text compiles to a path with no steps.
    const auto& step = As<Xpath::CPathExpr>(path)->GetSteps().at(0);
    EXPECT_EQ(step->GetAxisCode(), c.axis) << Core::ToUtf8(c.text);
    EXPECT_EQ(step->GetNodeTest()->GetKind(), c.test) << Core::ToUtf8(c.text);
  }
}

// Every expression the parser builds names its kind, and the comparisons
// carry the codes of the comparison itself, whichever operator class holds
// them.
TEST(Parser, KindsAndComparisonCodes) {
  using K = Xpath::CExpr::EKind;
  struct Case {
    const char16_t* text;
    K kind;
  } kinds[] = {
      {u"a or b", K::Or},        {u"a and b", K::And},          {u"a = b", K::Equality},
      {u"a < b", K::Relational}, {u"1 + 2", K::Additive},       {u"1 mod 2", K::Multiplicative},
      {u"-1", K::Unary},         {u"$v", K::Variable},          {u"'t'", K::Literal},
      {u"1", K::Number},         {u"f()", K::FunctionCall},     {u"$v[1]", K::Filter},
      {u"a/b", K::Path},         {u"a | b", K::Union},
  };
  // Each top-level compiled expression reports its EKind. "$v[1]" is a filter, and "a/b" and "a |
  // b" are a path and a union.
  for (const auto& c : kinds) EXPECT_EQ(Compile(c.text)->GetKind(), c.kind) << Core::ToUtf8(c.text);
  auto path = Compile(u"/a");
  // The start of an absolute path is a root expression, and each of its steps reports the Step
  // kind.
  EXPECT_EQ(As<Xpath::CPathExpr>(path)->GetStart()->GetKind(), K::Root);
  EXPECT_EQ(As<Xpath::CPathExpr>(path)->GetSteps()[0]->GetKind(), K::Step);

  struct CodeCase {
    const char16_t* text;
    int32_t code;
  } codes[] = {
      {u"a = b", CompareEqual},          {u"a != b", CompareNotEqual},
      {u"a < b", CompareLess},           {u"a > b", CompareGreater},
      {u"a <= b", CompareLessOrEqual},   {u"a >= b", CompareGreaterOrEqual},
  };
  for (const auto& c : codes) {
    auto expr = Compile(c.text);
    // Equality and relational texts are both reached through CBinaryExpr, whose GetCode holds the
    // operator. So "!=" is told from "=", and "<=" from "<", within one class.
    EXPECT_EQ(static_cast<const CBinaryExpr*>(expr.Get())->GetCode(), c.code) << Core::ToUtf8(c.text);
  }
}

// Each step knows when it is compiled how it reaches its nodes, and which
// predicate keys its index: the last step of each path here. A key applies
// only after constants that keep every node.
TEST(Parser, StepPlans) {
  using P = XpathPrivate::CStepPlan;
  using K = XpathPrivate::CIndexKey;
  // Each row gives the plan of the path's last step. A plain name on the child axis reads children
  // by name. A prefixed name, a wildcard or node() walks. An attribute compared with a variable or
  // a string literal keys the index by attribute value, but a number, name() or a prefixed
  // attribute does not. A leading true() still lets the key apply, while [1] or [1 = 2] keeps the
  // by-value access but leaves no key. Other axes mostly walk, except descendant, which reads
  // elements of a name.
  struct Case {
    const char16_t* text;
    P::EAccess access;
    bool walkSiblings;
    K::EKind key;
  } cases[] = {
      {u"a", P::ChildrenByName, true, K::None},
      {u"p:a", P::Walk, true, K::None},
      {u"*", P::Walk, true, K::None},
      {u"node()", P::Walk, false, K::None},
      {u"a[@k = $v]", P::ChildrenByValue, true, K::AttributeValue},
      {u"a[$v = @k]", P::ChildrenByValue, true, K::AttributeValue},
      {u"a[@k = 'x']", P::ChildrenByValue, true, K::AttributeValue},
      {u"*['' = @k]", P::ChildrenByValue, true, K::AttributeValue},
      {u"a[@k = 1]", P::ChildrenByName, true, K::None},
      {u"a[@k != 'x']", P::ChildrenByName, true, K::None},
      {u"a[@k < 'x']", P::ChildrenByName, true, K::None},
      {u"a[@k = name()]", P::ChildrenByName, true, K::None},
      {u"a[@p:k = $v]", P::ChildrenByName, true, K::None},
      {u"a[@k != $v]", P::ChildrenByName, true, K::None},
      {u"a[true()][@k = $v]", P::ChildrenByValue, true, K::AttributeValue},
      {u"a[1 = 2][@k = $v]", P::ChildrenByValue, true, K::None},
      {u"a[1][@k = $v]", P::ChildrenByValue, true, K::None},
      {u"a[@x][@k = $v]", P::ChildrenByName, true, K::None},
      {u"*[local-name() = $v]", P::ChildrenByLocalName, true, K::LocalName},
      {u"*[local-name(.) = 'b']", P::ChildrenByLocalName, true, K::LocalName},
      {u"*[name() = 'b']", P::Walk, true, K::None},
      {u"text()[local-name() = $v]", P::Walk, true, K::None},
      {u"descendant::a", P::ElementsOfName, false, K::None},
      {u"descendant::p:a", P::Walk, false, K::None},
      {u"descendant::a[@k = $v]", P::ElementsByValue, false, K::AttributeValue},
      {u"descendant::a[@k = 'x']", P::ElementsByValue, false, K::AttributeValue},
      {u"descendant::a[local-name() = $v]", P::ElementsOfName, false, K::None},
      {u"following-sibling::a", P::Walk, true, K::None},
      {u"following-sibling::a[@k = $v]", P::Walk, true, K::None},
      {u"preceding::a", P::Walk, false, K::None},
      {u"@a", P::Walk, false, K::None},
  };
  for (const auto& c : cases) {
    auto expr = Compile(c.text);
    ASSERT_TRUE(As<Xpath::CPathExpr>(expr)) << Core::ToUtf8(c.text);
    // back() takes the last step, which is the step the plan rules apply to.
    const P& plan = As<Xpath::CPathExpr>(expr)->GetSteps().back()->GetPlan();
    EXPECT_EQ(plan.access, c.access) << Core::ToUtf8(c.text);
    EXPECT_EQ(plan.walkSiblings, c.walkSiblings) << Core::ToUtf8(c.text);
    EXPECT_EQ(plan.indexKey.kind, c.key) << Core::ToUtf8(c.text);
  }
}

// A comparison of a child step by name with a literal or an operand fixed
// for the evaluation knows when compiled that it may be answered from the
// string values of the context's children; a host's fixed call is such an
// operand.
TEST(Parser, ChildValueKeys) {
  using K = XpathPrivate::CIndexKey;
  // The counting library supplies here(), whose call counts as fixed for the evaluation, so "v =
  // here()/@x" can take a child value key.
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  struct Case {
    const char16_t* text;
    K::EKind key;
  } cases[] = {
      {u"v = 'x'", K::ChildValue},
      {u"'x' = v", K::ChildValue},
      {u"child::v = $v", K::ChildValue},
      {u"v = concat($v, 'x')", K::ChildValue},
      {u"v = here()/@x", K::ChildValue},
      {u"v != 'x'", K::None},
      {u"v = 1", K::None},
      {u"v = name()", K::None},
      {u"v = w", K::None},
      {u"p:v = 'x'", K::None},
      {u"* = 'x'", K::None},
      {u"v[1] = 'x'", K::None},
      {u"a/v = 'x'", K::None},
      {u"@v = 'x'", K::None},
      {u"self::v = 'x'", K::None},
      {u"v < 'x'", K::None},
      {u"v = 'x' = true()", K::None},
  };
  for (const auto& c : cases) {
    auto expr = Compile(c.text, library.Get());
    // Texts whose top node is not an equality (none in this table) are expected to carry no key.
    // Chained "v = 'x' = true()" groups as (v = 'x') = true(), so its top equality compares a
    // boolean and gets no key.
    auto* equality = As<CEqualityExpr>(expr);
    EXPECT_EQ(equality ? equality->GetChildKey().kind : K::None, c.key) << Core::ToUtf8(c.text);
  }
}

// A host's library tells the plan which calls are fixed, and nothing else:
// an expression parsed with it gets the plan of one parsed without it and
// planned again with it, and the parser's plan comes back when it is
// planned again without.
TEST(Parser, HostPlansAsTheParserDoes) {
  // In each row, the first dependence is the key operand's after plain parsing, and the second is
  // its dependence once the host library marks here() as fixed. name(/r) stays document-dependent
  // either way.
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  struct Case {
    const char16_t* text;
    EDependence parsed;  // of the key's operand
    EDependence hosted;
  } cases[] = {
      {u"a[@k = $v]", ContextFree, ContextFree},
      {u"*[local-name() = $v]", ContextFree, ContextFree},
      {u"*[local-name() = name(here())]", ContextDependent, ContextFree},
      {u"*[local-name() = name(/r)]", DocumentDependent, DocumentDependent},
      {u"*[@k = here()/@x]", ContextDependent, ContextFree},
  };
  // Every row is a path, so the plan examined is its last step's.
  auto planOf = [](const XInterface<Xpath::CExpr>& expr) -> const XpathPrivate::CStepPlan& {
    return As<Xpath::CPathExpr>(expr)->GetSteps().back()->GetPlan();
  };
  for (const auto& c : cases) {
    std::string what = Core::ToUtf8(c.text);
    auto parsed = Compile(c.text);
    auto hosted = Compile(c.text, library.Get());
    EXPECT_EQ(planOf(parsed).indexKey.site.GetDependence(), c.parsed) << what;
    EXPECT_EQ(planOf(hosted).indexKey.site.GetDependence(), c.hosted) << what;
    // Planning with the library twice must give the same plan each time, equal in access and key
    // kind to the expression compiled with the library.
    for (int again = 0; again < 2; ++again) {
      XpathPrivate::PlanExpr(parsed.Get(), library.Get());
      EXPECT_EQ(planOf(parsed).access, planOf(hosted).access) << what;
      EXPECT_EQ(planOf(parsed).indexKey.kind, planOf(hosted).indexKey.kind) << what;
      EXPECT_EQ(planOf(parsed).indexKey.site.GetDependence(), c.hosted) << what;
    }
    // Planning again without the library brings back the parser's own dependence, so a library's
    // effect does not stick to the expression.
    XpathPrivate::PlanExpr(parsed.Get());
    EXPECT_EQ(planOf(parsed).indexKey.site.GetDependence(), c.parsed) << what;
  }
}

TEST(Parser, NestingLimitIsASyntaxError) {
  // Builds depth copies of open, then middle, then depth copies of close. For "(" with depth 2
  // this gives "((1))". The "-" row has an empty close, giving "--1".
  auto nested = [](const char16_t* open, const char16_t* middle, const char16_t* close, int depth) {
    Core::String text;
    for (int i = 0; i < depth; ++i) text += open;
    text += middle;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const int limit = XpathPrivate::CParser::MaxNesting;
  struct Case {
    const char16_t* open;
    const char16_t* middle;
    const char16_t* close;
  } cases[] = {{u"(", u"1", u")"}, {u"a[", u"1", u"]"}, {u"f(", u"1", u")"}, {u"-", u"1", u""}, {u"$x[", u"1", u"]"}};
  for (const auto& c : cases) {
    // One level under MaxNesting still parses for every kind of nesting. At 100000 levels the
    // parser must return its error code, not run out of stack.
    EXPECT_EQ(ParseError(nested(c.open, c.middle, c.close, limit - 1)), -1) << Core::ToUtf8(c.open);
    EXPECT_EQ(ParseError(nested(c.open, c.middle, c.close, 100000)), 6) << Core::ToUtf8(c.open);
  }
}

} // namespace
