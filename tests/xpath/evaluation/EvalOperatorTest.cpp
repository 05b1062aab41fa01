/*
 * Tests XPath operator evaluation on a small loaded document. Each case passes expression text to
 * the fixture's Eval and compares the result's description, such as "number 7", "boolean true" or
 * "error N". Variables bound on m_host are seen by later Eval calls in the same test. The cases
 * cover precedence, associativity, conversion of operand types, signed zeros, NaN and infinities,
 * short-circuiting of or/and, which operand's error is reported, and chains long enough that
 * recursive evaluation would go very deep.
 */
#include <gtest/gtest.h>

#include "xpath/support/EvalFixture.h"

namespace {

using XpathTest::CEvalFixture;

class EvalOperators : public CEvalFixture {
protected:
  // //n[1] and //n[2] read as the numbers 1 and 2, and //s has the string value 'abc'; node-set
  // operands in the cases take their values from these.
  EvalOperators() { Load(u"<r><n>1</n><n>2</n><s>abc</s></r>"); }
};

// Operators of one precedence group left to right: "7 mod 3 * 2" is (7 mod 3) * 2 = 1 * 2 = 2. "3
// > 2 > 1" is (3 > 2) > 1, which is true > 1, then 1 > 1, so false.
TEST_F(EvalOperators, ArithmeticComparisonsAndLogic) {
  // $three holds the string "3", so "$three * 2" gives 6 only if the string is converted to a
  // number.
  m_host.Variables().Bind(u"", u"three", XpathTest::String(u"3"));
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"1 + 2 * 3", "number 7"},
      {u"1 - 2 - 3", "number -4"},
      {u"8 div 2 div 2", "number 2"},
      {u"7 mod 3 * 2", "number 2"},
      {u"- - 1", "number 1"},
      {u"1 - -1", "number 2"},
      {u"1 div 0", "number Infinity"},
      {u"-1 div 0", "number -Infinity"},
      {u"0 div 0", "number NaN"},
      {u"5 mod 0", "number NaN"},
      {u"-5 mod 2", "number -1"},
      {u"5.5 mod 2", "number 1.5"},
      {u"- 0", "number 0"},
      {u"1 div (- 0)", "number -Infinity"},
      {u"-(1 div 0)", "number -Infinity"},
      {u"'3' + '4'", "number 7"},
      {u"'a' + 1", "number NaN"},
      {u"true() + true()", "number 2"},
      {u"$three * 2", "number 6"},
      {u"//n[1] + //n[2]", "number 3"},
      {u"1 = 1 = 1", "boolean true"},
      {u"1 = 1 != 0", "boolean true"},
      {u"1 < 2 < 3", "boolean true"},
      {u"3 > 2 > 1", "boolean false"},
      {u"2 >= 2", "boolean true"},
      {u"2 <= 1", "boolean false"},
      {u"true() = 'false'", "boolean true"},
      {u"1 = '1.0'", "boolean true"},
      {u"'1' = '1.0'", "boolean false"},
      {u"//n = 2", "boolean true"},
      {u"//n != 2", "boolean true"},
      {u"//n > 1", "boolean true"},
      {u"//nothing = //nothing", "boolean false"},
      {u"//s = 'abc'", "boolean true"},
      {u"true() or false() and false()", "boolean true"},
      {u"(true() or false()) and false()", "boolean false"},
      {u"1 and 'x' and //n", "boolean true"},
      {u"0 or '' or //nothing", "boolean false"},
  };
  // The expression's text is added to any failure message in UTF-8 so the failing case can be
  // identified.
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

TEST_F(EvalOperators, OrAndShortCircuitButOtherOperatorsEvaluateBothSides) {
  // $undefined is never bound, so reaching it fails. A boolean result therefore shows the right
  // operand was skipped once the left one decided.
  EXPECT_EQ(Eval(u"true() or $undefined"), "boolean true");
  EXPECT_EQ(Eval(u"false() and $undefined"), "boolean false");
  EXPECT_EQ(Eval(u"false() or $undefined"), "error 14");
  EXPECT_EQ(Eval(u"true() and $undefined"), "error 14");
  EXPECT_EQ(Eval(u"false() or false() or true() or $undefined"), "boolean true");
  EXPECT_EQ(Eval(u"true() and true() and false() and $undefined"), "boolean false");
  // = does not short-circuit: 1 = 2 gives false, yet the right side is still evaluated and its
  // error comes through.
  EXPECT_EQ(Eval(u"1 = 2 = $undefined"), "error 14");
  EXPECT_EQ(Eval(u"0 * $undefined"), "error 14");
  // The left operand's error wins.
  EXPECT_EQ(Eval(u"$p:x + $undefined"), "error 13");
  // With the operands swapped from the line above, the other code is reported, so the left operand
  // is evaluated and fails first.
  EXPECT_EQ(Eval(u"$undefined + $p:x"), "error 14");
}

// Arithmetic inside arithmetic, and comparisons of numbers, give what the
// same operators give one at a time: signed zeros, NaN and infinities pass
// through every level, operands of every type are converted, and an error
// inside an operand is the expression's error.
TEST_F(EvalOperators, NestedArithmeticAndNumberComparisons) {
  // $i is the number 7. For example, "$i + $i * 2" is 7 + 14 = 21, and "($i - 1) * ($i mod 4)" is
  // 6 * 3 = 18.
  m_host.Variables().Bind(u"", u"i", XpathTest::Number(7));
  m_host.Variables().Bind(u"", u"three", XpathTest::String(u"3"));
  // $nan is bound to a NaN number, so the cases check that NaN compares false under =, <, >= and
  // true under !=, including against itself.
  m_host.Variables().Bind(u"", u"nan", XpathTest::Number(Xpath::CNumber::NaN().GetValue()));
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"$i + $i * 2", "number 21"},
      {u"($i - 1) * ($i mod 4)", "number 18"},
      {u"$i mod 10 + $i div 2", "number 10.5"},
      {u"1 div (0 * -1)", "number -Infinity"},
      {u"1 div (-0 + 0)", "number Infinity"},
      {u"1 div -(0 * 1)", "number -Infinity"},
      {u"1 div (0 - 0 * -1)", "number Infinity"},
      {u"1 div round(-0.2) + 1 div number('-0')", "number -Infinity"},
      {u"1 div -(0) * $i", "number -Infinity"},
      {u"($i - 7) * -1 = 0", "boolean true"},
      {u"(1 div (($i - 7) * -1)) > 0", "boolean false"},
      {u"$i - 6 + ($i - 7) + 1023 + 1 + 0.5", "number 1025.5"},
      {u"(1 div 0) * 0 + 1", "number NaN"},
      {u"-(1 div 0 - 1) * 2", "number -Infinity"},
      {u"$three * 2 + '1'", "number 7"},
      {u"(//n[1] + 1) * //n[2]", "number 4"},
      {u"(1 < 2) * 3 + (2 = 1)", "number 3"},
      {u"//s * 2 + 1", "number NaN"},
      {u"0.1 * 3 - 0.3", "number 0"},
      {u"$i > 0", "boolean true"},
      {u"$i < $i * 2", "boolean true"},
      {u"$i - 7 >= -0", "boolean true"},
      {u"-0 = 0", "boolean true"},
      {u"$nan < 1", "boolean false"},
      {u"$nan >= $nan", "boolean false"},
      {u"$nan = $nan", "boolean false"},
      {u"$nan != $nan", "boolean true"},
      {u"1 div 0 > 1e308", "error 3"},
      {u"1 div 0 > 99999999999999999999", "boolean true"},
      {u"$three > 2", "boolean true"},
      {u"$i = '7.0'", "boolean true"},
      {u"1 + $undefined * 2", "error 14"},
      {u"$undefined * 2 + $p:x", "error 14"},
      {u"(1 + 2 * $undefined) > 0", "error 14"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

// Chains far longer than the nesting limit evaluate and release without
// deep recursion.
TEST_F(EvalOperators, LongOperatorChains) {
  // Each case is one start followed by n copies of its link. "1" then 200000 of " - 1" gives 1 -
  // 200000 = -199999. For " = 1", (1 = 1) is true and true = 1 stays true at every link.
  const int n = 200000;
  struct Case {
    const char16_t* first;
    const char16_t* link;
    const char* expected;
  } cases[] = {
      {u"0", u" + 1", "number 200000"},
      {u"1", u" * 1", "number 1"},
      {u"1", u" - 1", "number -199999"},
      {u"false()", u" or false()", "boolean false"},
      {u"true()", u" and true()", "boolean true"},
      {u"1", u" = 1", "boolean true"},
      {u"1", u" < 2", "boolean true"},
  };
  for (const auto& c : cases) {
    Core::String text = c.first;
    for (int i = 0; i < n; ++i) text += c.link;
    // Only the link is reported on failure, since the full text is about 200000 links long.
    EXPECT_EQ(Eval(text), c.expected) << Core::ToUtf8(c.link);
  }
}

} // namespace
