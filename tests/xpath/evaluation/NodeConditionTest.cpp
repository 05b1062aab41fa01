// Predicates that read only the context node and its position (its names
// compared with a value, self::T, child and attribute steps, their values
// and counts compared with constants or with operands fixed for the
// evaluation, position() and last() compared with constants, constants,
// and not, and, or over these) are tested on the node in place, without
// calling functions or building values; results and errors stay those of
// the general evaluation.
#include <gtest/gtest.h>

#include <limits>

#include "xpath/support/EvalFixture.h"

namespace {

using Core::XInterface;
using XpathTest::CEvalFixture;

class NodeConditions : public CEvalFixture {
protected:
  NodeConditions() {
    Load(u"<r xmlns:p='urn:p' a='1' p:b='2'>"
         u"<x/><p:x/><y p:c='x'>text</y><!--c--><?x data?><?pi?>"
         u"<d xmlns='urn:d'><x/><p:x/></d>"
         u"<section/><sectioninfo/><n>1</n><s>section</s></r>");
    m_host.Namespaces().Declare(u"p", u"urn:p");
    m_host.Namespaces().Declare(u"d", u"urn:d");
    m_host.Variables().Bind(u"", u"s", XpathTest::String(u"x"));
    m_host.Variables().Bind(u"", u"one", XpathTest::Number(1));
    m_host.Variables().Bind(u"", u"t", XpathTest::Boolean(true));
    m_host.Variables().Bind(u"", u"values", Evaluate(u"//@p:c | /r/s", m_document));
    m_host.Variables().Bind(u"", u"section", XpathTest::String(u"section"));
    m_host.Variables().Bind(u"", u"empty", XpathTest::String(u""));
    m_host.Variables().Bind(u"", u"nan", XpathTest::Number(std::numeric_limits<double>::quiet_NaN()));
    m_host.Variables().Bind(u"", u"f", XpathTest::Boolean(false));
    m_host.Variables().Bind(u"", u"none", Evaluate(u"/r/none", m_document));
    m_host.Variables().Bind(u"", u"fragment", XpathTest::Fragment(u"x"));
    m_host.Variables().Bind(u"", u"single", Evaluate(u"//@p:c", m_document));
  }
  ~NodeConditions() override {
    for (const char16_t* name : {u"s", u"one", u"t", u"values", u"section", u"empty", u"nan", u"f", u"none", u"fragment", u"single"}) {
      m_host.Variables().Bind(u"", name, nullptr);
    }
  }

  // Every node of the document, attributes and namespace nodes included.
  static constexpr const char16_t* All = u"(//node() | //@* | //namespace::*)";

  // The nodes of path[predicate], in place and as the general evaluation
  // gives them ("and $t" leaves the predicate to it): equal, and expected
  // unless null.
  void ExpectSameNodes(const Core::String& path, const char16_t* predicate, const char* expected) {
    std::string result = Eval(path + u"[" + predicate + u"]");
    EXPECT_EQ(result, Eval(path + u"[(" + predicate + u") and $t]")) << Core::ToUtf8(predicate);
    if (expected) {
      EXPECT_EQ(result, expected) << Core::ToUtf8(path + u"[" + predicate + u"]");
    }
  }
};

TEST_F(NodeConditions, SameNodesAsTheGeneralEvaluation) {
  struct Case {
    const char16_t* predicate;
    const char* expected;  // null: only compared with the general evaluation
  } cases[] = {
      // a processing instruction's local name is its target (<?x data?>)
      {u"local-name() = 'x'", "x p:x ?x x p:x"},
      {u"local-name(.) = 'x'", "x p:x ?x x p:x"},
      {u"'x' = local-name()", "x p:x ?x x p:x"},
      {u"local-name(self::node()) = 'x'", "x p:x ?x x p:x"},
      {u"local-name() != 'x'", nullptr},
      {u"name() = 'p:x'", "p:x p:x"},
      {u"name(.) = 'x'", "x ?x x"},
      // one namespace node of each of the eleven elements
      {u"name() = 'p'", "ns:p ns:p ns:p ns:p ns:p ns:p ns:p ns:p ns:p ns:p ns:p"},
      // and the default namespace's node of d and its two children
      {u"name() = ''", "text comment ns: ns: ns: text text"},
      {u"not(name())", "text comment ns: ns: ns: text text"},
      {u"name() != ''", nullptr},
      {u"name() = '#text'", ""},
      {u"name() = 'p:b'", "@p:b"},
      {u"namespace-uri() = 'urn:p'", "@p:b p:x @p:c p:x"},
      {u"namespace-uri() = 'urn:d'", "d x"},
      {u"namespace-uri(.) != ''", "@p:b p:x @p:c d x p:x"},
      {u"namespace-uri() = ''", nullptr},
      // values of other kinds compare by their own rules
      {u"local-name() = $s", "x p:x ?x x p:x"},
      {u"$s != local-name()", nullptr},
      {u"local-name() = $values", "x p:x ?x x p:x section"},
      {u"$values = name()", "x ?x x section"},
      {u"local-name() != $values", nullptr},
      {u"local-name() = 1", ""},
      {u"name() != $one", nullptr},
      {u"local-name() = true()", nullptr},
      {u"false() = local-name()", nullptr},
      {u"local-name() = concat('sec', 'tion')", "section"},
      {u"local-name() = concat(name(/r/section), 'info')", "sectioninfo"},
      {u"local-name() = local-name(..)", nullptr},
      {u"local-name() = name(following-sibling::*[1])", nullptr},
      {u"local-name() = string(/r/s)", "section"},
      // self tests, and not, and, or over the conditions
      {u"self::x", "x"},
      {u"self::p:x", "p:x p:x"},
      {u"self::d:x", "x"},
      // a name test on the self axis matches elements only
      {u"self::p:*", "p:x p:x"},
      {u"self::a", ""},
      {u"self::*", nullptr},
      {u"self::node()", nullptr},
      {u"self::text()", "text text text"},
      {u"self::comment()", "comment"},
      {u"self::processing-instruction('x')", "?x"},
      {u"not(self::x)", nullptr},
      {u"not(not(self::x))", "x"},
      {u"boolean(self::y)", "y"},
      {u"self::x or self::y", "x y"},
      {u"self::x or self::y or self::section or local-name() = 'n'", "x y section n"},
      {u"self::* and local-name() = 'x'", "x p:x x p:x"},
      {u"not(self::x) and not(self::p:x) and local-name() = 'x'", "?x x"},
      {u"self::x or name() = 'a'", "@a x"},
      // child and attribute steps, in their namespaces
      {u"x", "r"},
      {u"p:x", "r d"},
      {u"d:x", "d"},
      {u"@a", "r"},
      {u"@n", ""},
      {u"n", "r"},
      {u"@p:c", "y"},
      {u"@*", "r y"},
      {u"*", "r d"},
      {u"text()", "y n s"},
      {u"node()", nullptr},
      {u"none", ""},
      {u"not(@*)", nullptr},
      {u"not(*) and self::*", nullptr},
      // their values against literals and constant numbers: strings as
      // strings under = and !=, numbers as numbers, NaN equal to nothing
      {u"n = 1", "r"},
      {u"n = '1'", "r"},
      {u"n = 1.0", "r"},
      {u"n = '1.0'", ""},
      {u"n != 1", ""},
      {u"n < 2", "r"},
      {u"2 > n", "r"},
      {u"n >= '1'", "r"},
      {u"'0' >= n", ""},
      {u"n > 0 div 0", ""},
      {u"n != 0 div 0", "r"},
      {u"s = 'section'", "r"},
      {u"'section' = s", "r"},
      {u"s != 'section'", ""},
      {u"s = 0 div 0", ""},
      {u"* = 'text'", "r"},
      {u"* != 'text'", "r d"},
      {u"none = 'x'", ""},
      {u"none != 'x'", ""},
      {u"@a = 1", "r"},
      {u"@a = '01'", ""},
      {u"@a = 01", "r"},
      {u"@p:b = 2", "r"},
      {u"@p:c = 'x'", "y"},
      {u"@* = 'x'", "y"},
      {u"@* < 2", "r"},
      {u"text() = 'section'", "s"},
      // their values against operands fixed for the walk, by the operands'
      // types, on either side
      {u"n = $one", "r"},
      {u"$one = n", "r"},
      {u"n != $one", ""},
      {u"$one != n", ""},
      {u"n < $one + 1", "r"},
      {u"$one > n", ""},
      {u"n <= $one", "r"},
      {u"$one >= n", "r"},
      {u"n > -$one", "r"},
      {u"n = $nan", ""},
      {u"n != $nan", "r"},
      {u"$nan >= n", ""},
      {u"s = $section", "r"},
      {u"$section = s", "r"},
      {u"s != $section", ""},
      {u"* = $section", "r"},
      {u"* != $section", "r d"},
      {u"@p:c = $s", "y"},
      {u"$s = @*", "y"},
      {u"@* != $s", "r"},
      {u"@a < $s", ""},
      {u"n >= concat($one, '')", "r"},
      {u"@a = $empty", ""},
      {u"@a != $empty", "r"},
      {u"none = $empty", ""},
      {u"none != $empty", ""},
      {u"@p:c = string($values)", "y"},
      {u"* = string(/r/s)", "r"},
      // booleans: whether the step is empty
      {u"* = $t", "r d"},
      {u"$t = @*", "r y"},
      {u"none = $t", ""},
      {u"none = $f", nullptr},
      {u"$f != @a", "r"},
      {u"@a > $f", "r"},
      {u"$t <= x", nullptr},
      {u"n < $t", nullptr},
      {u"* >= $f", nullptr},
      // node sets and extension values, by the general comparison
      {u"* = $values", "r"},
      {u"@* = $values", "y"},
      {u"$values != text()", nullptr},
      {u"$values < n", ""},
      {u"n = $none", ""},
      {u"$none != @*", ""},
      {u"@p:c = $fragment", "y"},
      {u"$fragment != @*", nullptr},
      // counts
      {u"count(*) = 2", "d"},
      {u"2 = count(*)", "d"},
      {u"count(*) > 5", "r"},
      {u"count(@*) = 2", "r"},
      {u"3 < count(node())", "r"},
      {u"count(none) = 0", nullptr},
      {u"count(x) != 0", "r"},
      {u"count(*) = 'a'", ""},
      {u"count(*) != 0 div 0", nullptr},
      {u"count(p:x) >= 1", "r d"},
      // string(step)
      {u"string(n)", "r"},
      {u"string(x)", ""},
      {u"string(@a)", "r"},
      {u"string(@p:c)", "y"},
      {u"string(*)", ""},
      {u"not(string(text()))", nullptr},
      // position() and last()
      {u"position() = 2", nullptr},
      {u"position() != 1", nullptr},
      {u"position() > 0", nullptr},
      {u"0 > position()", ""},
      {u"position() = 1.5", ""},
      {u"position() <= 0 div 0", ""},
      {u"last() > 100", ""},
      {u"last() < 100", nullptr},
      {u"self::x and position() > 3", "x"},
      // constants, positional only as a whole predicate
      {u"1 = 1", nullptr},
      {u"1 = 2", ""},
      {u"true()", nullptr},
      {u"not(false())", nullptr},
      {u"''", ""},
      {u"'0'", nullptr},
      {u"0 div 0", ""},
      {u"concat('a', 'b') = 'ab'", nullptr},
      {u"self::x and 2", "x"},
      {u"self::x or 0", "x"},
      {u"self::x and 1 = 1", "x"},
      // the context node itself compared: attributes, namespace nodes, text
      {u". = 'x'", nullptr},
      {u". = $s", nullptr},
      {u"$s = .", nullptr},
      {u". != $s", nullptr},
      {u". = $fragment", nullptr},
      {u". = $values", nullptr},
      {u". = $single", nullptr},
      {u". != $single", nullptr},
      {u"$single = text()", nullptr},
      {u"@p:c = $single", "y"},
      {u"$single != @*", nullptr},
      {u". < $single", nullptr},
      {u"@* >= $single", nullptr},
      {u". = $one", nullptr},
      {u". > 1", nullptr},
      {u". <= $one", nullptr},
      {u". = $t", nullptr},
      {u". = $f", nullptr},
      {u"self::node() = 'urn:p'", nullptr},
      {u"self::x = ''", nullptr},
      {u"string(.) = 'section'", nullptr},
      {u"count(.) = 1", nullptr},
  };
  for (const auto& c : cases) ExpectSameNodes(All, c.predicate, c.expected);
  // Attribute steps compare their attributes in place.
  ExpectSameNodes(u"//@*", u". = 'x'", "@p:c");
  ExpectSameNodes(u"//@*", u". = $fragment", "@p:c");
  ExpectSameNodes(u"//@*", u". < 3", "@a @p:b");
}

// Positions count among the nodes the predicates before kept, and along a
// reverse axis nearest first.
TEST_F(NodeConditions, PositionsAfterEarlierPredicates) {
  struct Case {
    const char16_t* path;
    const char16_t* predicate;
    const char* expected;
  } cases[] = {
      {u"/r/*[self::x or self::y or self::section]", u"position() = 2", "y"},
      {u"/r/*[not(@*)]", u"position() > last() - 1 and last() = 7", nullptr},
      {u"/r/*[not(@*)]", u"last() = 7", "x p:x d section sectioninfo n s"},
      {u"/r/*[3]", u"position() = 1", "y"},
      {u"/r/*[position() > 2]", u"position() <= 2", "y d"},
      {u"/r/n/preceding-sibling::*", u"position() <= 2", "section sectioninfo"},
      {u"/r/n/preceding-sibling::*", u"position() = last()", "x"},
      {u"/r/n/preceding-sibling::*[count(*) = 2]", u"position() = 1", "d"},
      {u"/r/s/ancestor-or-self::*", u"last() = 2 and position() = 2", "r"},
  };
  for (const auto& c : cases) ExpectSameNodes(c.path, c.predicate, c.expected);
}

TEST_F(NodeConditions, ErrorsOfTheGeneralEvaluation) {
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      // an undeclared prefix raises at the first node of that local name
      {u"//*[self::q:x]", "error 13"},
      {u"//*[self::q:none]", ""},
      {u"//*[not(self::q:x)]", "error 13"},
      {u"//*[self::y or self::q:x]", "error 13"},
      {u"/r/*[self::x or self::q:x]", "x error 13"},
      {u"//*[local-name() = $undefined]", "error 14"},
      {u"//*[@a = $undefined]", "error 14"},
      {u"//*[none != $undefined]", "error 14"},
      {u"//*[$undefined < n]", "error 14"},
      {u"//*[@a = $undefined + 1]", "error 14"},
      {u"//*[self::none and local-name() = $undefined]", ""},
      {u"//*[local-name() = q:f()]", "error 13"},
      {u"//*[local-name() = unknown()]", "error 15"},
      {u"//*[local-name(..) = 'x']", ""},
  };
  for (const auto& c : cases) {
    std::string result;
    // walked node by node, so that what comes before the error shows
    try {
      XInterface<Xpath::CValue> value = Evaluate(c.text, m_document);
      for (XInterface<Xpath::CIterator> it = value->GetNodeSet()->CreateIterator(); Dom::XNode node = it->GetNode();
           it->Next()) {
        result += (result.empty() ? "" : " ") + XpathTest::DescribeNode(node.Get());
      }
    } catch (const Xpath::CXpathException& e) {
      result += (result.empty() ? "" : " ") + std::string("error ") + std::to_string(e.GetCode());
    }
    EXPECT_EQ(result, c.expected) << Core::ToUtf8(c.text);
  }
}

// A compiled name test resolves its prefix in the declarations of each
// context it meets, in place and along an axis alike.
TEST_F(NodeConditions, PrefixesFollowTheirDeclarations) {
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"concat(count(//p:x), count(//*[p:x]), count(//*[@p:c]), count(//@p:*))");
  XpathTest::CTestHost other;
  other.SetFunctionLibrary(new Xpath::CCoreFunctionLibrary());
  other.Namespaces().Declare(u"p", u"urn:d");
  XpathTest::CTestHost none;
  none.SetFunctionLibrary(new Xpath::CCoreFunctionLibrary());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(m_document).Get())), "string 2212");
    EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(other.MakeContext(m_document).Get())), "string 1100");
    EXPECT_THROW(expr->Evaluate(none.MakeContext(m_document).Get()), Xpath::CXpathException);
  }
}

// An operand fixed for one evaluation is read again at the next, with the
// value its variables then have.
TEST_F(NodeConditions, OperandsReadAtEachEvaluation) {
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"count(//*[@* = $v]) + 10 * count(//*[$v < n])");
  struct Case {
    XInterface<Xpath::CValue> value;
    const char* expected;
  } cases[] = {
      {XpathTest::String(u"x"), "number 1"},
      {XpathTest::Number(1), "number 1"},
      {XpathTest::String(u"2"), "number 1"},
      {XpathTest::Number(0), "number 10"},
      {XpathTest::Boolean(true), "number 2"},
      {XpathTest::Boolean(false), "number 19"},
      {XpathTest::Fragment(u"x"), "number 1"},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      m_host.Variables().Bind(u"", u"v", c.value);
      EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(m_document).Get())), c.expected);
    }
  }
  m_host.Variables().Bind(u"", u"v", nullptr);
  EXPECT_THROW(expr->Evaluate(m_host.MakeContext(m_document).Get()), Xpath::CXpathException);
}

// Without a function library the core functions alone are called: a name
// predicate tested in place gives what its general evaluation gives, and
// any other function is not found.
TEST_F(NodeConditions, WithoutALibraryTheCoreFunctionsAreCalled) {
  m_host.SetFunctionLibrary(nullptr);
  EXPECT_EQ(Eval(u"//*[local-name() = 'x']"), "x p:x x p:x");
  EXPECT_EQ(Eval(u"//*[concat(local-name(), '') = 'x']"), "x p:x x p:x");
  EXPECT_EQ(Eval(u"//*[not(self::x)][self::y]"), "y");
  EXPECT_EQ(Eval(u"//*[self::y or self::p:x]"), "p:x y p:x");
  EXPECT_EQ(Eval(u"//*[local-name() = f()]"), "error 15");
}

// No function is looked up or called for the nodes a name predicate tests;
// an operand that needs evaluating still is, once per node unless it
// depends on nothing of the node.
TEST_F(NodeConditions, NamesAreReadInPlace) {
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  struct Case {
    const char16_t* text;
    const char* expected;
    const char* function;
    int calls;
  } cases[] = {
      {u"count(//*[local-name() = 'x'])", "number 4", "local-name", 0},
      {u"count(//*[name(.) != 'x'])", "number 9", "name", 0},
      {u"count(//*[namespace-uri() = 'urn:p'])", "number 2", "namespace-uri", 0},
      {u"count(//*[not(self::x) and local-name() = 'x'])", "number 3", "not", 0},
      {u"count(//*[local-name() = concat('x', '')])", "number 4", "concat", 1},
      {u"count(//*[local-name() = string(name())])", "number 9", "string", 11},
  };
  for (const auto& c : cases) {
    library->calls.clear();
    EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
    EXPECT_EQ(library->calls[c.function], c.calls) << Core::ToUtf8(c.text);
  }
}

} // namespace
