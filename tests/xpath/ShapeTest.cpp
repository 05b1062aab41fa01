// The shape questions a host asks of a compiled expression: each answered
// from the parsed tree, and no for a host's own expression.
#include <gtest/gtest.h>

#include <string>

#include "xpath/Shape.h"
#include "xpath/support/EvalFixture.h"

namespace {

using Core::XInterface;

// Indexes the table directly by axis code, so the table's order must follow the CAxis numbering,
// with child first.
std::string AxisName(int32_t axis) {
  static const char* const names[] = {"child",     "descendant", "parent",    "ancestor", "following-sibling",
                                      "preceding-sibling", "following", "preceding", "attribute", "namespace",
                                      "self",      "descendant-or-self", "ancestor-or-self"};
  return names[axis];
}

std::string DescribeStep(const Xpath::CStepExpr* step) {
  const Xpath::CNodeTest* test = step->GetNodeTest().Get();
  // The node test kind is printed as its number, which the table's kind comment decodes.
  // NodeTestPrefix returns null when the test has no prefix.
  std::string out = AxisName(step->GetAxisCode()) + "::" + std::to_string(test->GetKind());
  if (const Core::String* prefix = Xpath::NodeTestPrefix(test)) out += " prefix " + Core::ToUtf8(*prefix);
  if (Xpath::IsUnprefixedName(test)) out += " name " + Core::ToUtf8(test->GetLocalName());
  if (Xpath::ReadsFromIndex(step)) out += " indexed";
  return out;
}

// Every answer that is not no, space separated.
std::string Describe(const Xpath::CExpr* expr) {
  std::string out;
  // Joins each answer with "; ", omitting the separator before the first.
  auto add = [&out](const std::string& part) { out += (out.empty() ? "" : "; ") + part; };
  if (const Xpath::CStepExpr* step = Xpath::PlainStep(expr)) add("step " + DescribeStep(step));
  if (Xpath::IsContextNode(expr)) add("context node");
  // Each union operand that is a plain step is described as one, and any other operand as "other".
  if (auto* operands = Xpath::UnionOperands(expr)) {
    std::string parts;
    for (const XInterface<Xpath::CExpr>& operand : *operands) {
      const Xpath::CStepExpr* step = Xpath::PlainStep(operand.Get());
      parts += parts.empty() ? "" : " | ";
      parts += step ? DescribeStep(step) : "other";
    }
    add("union " + parts);
  }
  // CoreCallOnContextNode gives an empty view when the expression is no such call, so only a named
  // call adds an answer.
  if (Core::StringView call = Xpath::CoreCallOnContextNode(expr); !call.empty()) add("core " + Core::ToUtf8(call));
  Xpath::CNumber number;
  // IsNumberLiteral fills number only when it answers yes, so "-2", a unary minus on a literal,
  // adds nothing.
  if (Xpath::IsNumberLiteral(expr, number)) add("number " + Core::ToUtf8(number.ToString()));
  if (Xpath::IsPositionFreeTest(expr)) add("position-free");
  if (Xpath::ReadsVariables(expr)) add("variables");
  return out;
}

// Each row lists, in Describe's fixed order, every answer that is yes. "(a)" answers as the plain
// step a, because brackets add no node. "name(..)" is no core call on the context node, since its
// argument is the parent.
TEST(Shape, AnswersFromTheParsedTree) {
  // Kinds of node tests: 0 *, 1 p:*, 2 name, 3 comment(), 4 text(), 7 node().
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"a", "step child::2 name a indexed; position-free"},
      {u"child::a", "step child::2 name a indexed; position-free"},
      {u"@a", "step attribute::2 name a; position-free"},
      {u"descendant::a", "step descendant::2 name a indexed; position-free"},
      {u"p:a", "step child::2 prefix p; position-free"},
      {u"p:*", "step child::1 prefix p; position-free"},
      {u"*", "step child::0; position-free"},
      {u"text()", "step child::4; position-free"},
      {u"comment()", "step child::3; position-free"},
      {u"following-sibling::x", "step following-sibling::2 name x; position-free"},
      {u".", "step self::7; context node; position-free"},
      {u"self::node()", "step self::7; context node; position-free"},
      {u"self::a", "step self::2 name a; position-free"},
      {u"..", "step parent::7; position-free"},
      // a step with predicates, or more than one, or absolute, is not plain
      {u"a[1]", "position-free"},
      {u"a[@b]", "position-free"},
      {u"a/b", "position-free"},
      {u"/a", "position-free"},
      {u"$v/a", "position-free; variables"},
      {u"(a)", "step child::2 name a indexed; position-free"},
      {u"a | @b", "union child::2 name a indexed | attribute::2 name b; position-free"},
      {u"a | b | c",
       "union child::2 name a indexed | child::2 name b indexed | child::2 name c indexed; position-free"},
      {u"a | b[1]", "union child::2 name a indexed | other; position-free"},
      {u"name()", "core name; position-free"},
      {u"name(.)", "core name; position-free"},
      {u"local-name(self::node())", "core local-name; position-free"},
      {u"string(.)", "core string; position-free"},
      {u"normalize-space()", "core normalize-space; position-free"},
      {u"name(..)", "position-free"},
      {u"string(a)", "position-free"},
      {u"p:f()", ""},
      {u"current()", ""},
      {u"2", "number 2"},
      {u"-2", ""},
      {u"1 + 1", ""},
      {u"position() = 2", ""},
      {u"last()", "core last"},
      {u"$v", "variables"},
      {u"@a = $v", "position-free; variables"},
      {u"'2'", "position-free"},
  };
  for (const Case& c : cases) {
    XInterface<Xpath::CExpr> expr = XpathTest::Compile(c.text);
    EXPECT_EQ(Describe(expr.Get()), c.expected) << Core::ToUtf8(c.text);
  }
}

// An expression the host made: the engine knows nothing of it.
class CHostExpr final : public Xpath::CExpr {
public:
  // Evaluates to the number 2 whatever the context, so Describe can only learn of it through the
  // shape queries.
  XInterface<Xpath::CValue> Evaluate(Xpath::CContext*) const override { return XpathTest::Number(2); }
};

TEST(Shape, AHostExpressionAnswersNo) {
  XInterface<Xpath::CExpr> host = new CHostExpr();
  // Of all the queries, only ReadsVariables answers yes for an expression the parser did not
  // build.
  EXPECT_EQ(Describe(host.Get()), "variables");
}

// Read from the text, token by token: a name in a literal or a name test
// is no call, and text that does not scan is read up to there.
TEST(Shape, TextReadTokenByToken) {
  // Each row gives whether the text writes a variable reference and whether it writes a call of
  // current(). A quote left open in the middle of the text still counts what came before it, but a
  // text that opens with an unclosed quote counts nothing.
  struct Case {
    const char16_t* text;
    bool variable;
    bool current;
  } cases[] = {
      {u"$a", true, false},
      {u"a[$b = 1]", true, false},
      {u"'$a'", false, false},
      {u"current()", false, true},
      {u"a[. = current()/@b]", false, true},
      {u"current", false, false},
      {u"'current()'", false, false},
      {u"p:current()", false, false},
      {u"current() | $v", true, true},
      {u"current() \"", false, true},
      {u"\" current() $v", false, false},
      {u"a[", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Xpath::WritesVariableReference(c.text), c.variable) << Core::ToUtf8(c.text);
    EXPECT_EQ(Xpath::WritesCallOf(c.text, u"current"), c.current) << Core::ToUtf8(c.text);
  }
}

} // namespace
