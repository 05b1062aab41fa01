/*
 * Tests the private XPath implementation that the XSLT processor uses. A fixture evaluates
 * expressions over a small tree, with variables bound to result fragments and to foreign values,
 * and renders each result as text. The cases check how fragments convert and compare with node
 * sets. They also check how values of other type codes behave before and after conversion and
 * comparison extensions are registered for their codes. The rest cover the static string
 * comparison and how the basic XSLT implementation owns and shares the XPath implementation.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/TreeFixture.h"
#include "tests/xslt/support/OutputTestSupport.h"
#include "xpath/Context.h"
#include "xpath/Function.h"
#include "xpath/NodeArray.h"
#include "xpath/Parser.h"
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xslt/processor/BasicXsltImplementation.h"
#include "xslt/processor/PrivateXpathImplementation.h"

namespace {

using namespace OutputTest;

// Binds variables by local name alone, ignoring the namespace argument; an unknown name gives a
// null value.
class CVariables : public Xpath::CVariableBindingSet {
public:
  Core::XInterface<Xpath::CValue> GetValue(Core::StringView, Core::StringView localName) override {
    auto it = values.find(Core::String(localName));
    return it == values.end() ? nullptr : it->second;
  }
  std::map<Core::String, Core::XInterface<Xpath::CValue>> values;
};

// A data set with no IDs: GetId always fails and GetElementById returns an empty node, while
// document order is delegated to the DOM's comparison of the underlying nodes.
class CDocumentOrder : public Xpath::CDataSet {
public:
  bool GetId(const Dom::XNode&, Core::String&) override { return false; }
  Dom::XNode GetElementById(const Dom::XNode&, Core::StringView) override { return {}; }
  int32_t CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) override {
    return Dom::CompareDocumentOrder(a.Get(), b.Get());
  }
};

// A value of the script package's kind, and one that claims the fragment's
// type code without being a fragment.
class CForeignValue : public Xpath::CValue {
public:
  CForeignValue(int32_t type, Core::String text) : m_type(type), m_text(std::move(text)) {}
  int32_t GetType() const override { return m_type; }
  Core::String GetString() const override { return m_text; }
  // Always false, so boolean() of an unregistered foreign value is false whatever its text.
  bool GetBoolean() const override { return false; }

private:
  int32_t m_type;
  Core::String m_text;
};

// Fixed answers that make registered conversions visible: every value becomes true, 42, or its
// text prefixed with 'script:'.
class CScriptConversions : public Xpath::CValueConvertExtension {
public:
  bool ToBoolean(Xpath::CContext*, const Xpath::CValue&) override { return true; }
  Xpath::CNumber ToNumber(Xpath::CContext*, const Xpath::CValue&) override { return Xpath::CNumber(42); }
  Core::String ToString(Xpath::CContext*, const Xpath::CValue& v) override { return u"script:" + v.GetString(); }
};

// Answers depend only on which side the node set is on: true with it on the left, false with it on
// the right, whatever the operator or nodes, so even an empty node set compares true on the left.
class CScriptComparisons : public Xpath::CValueCompareExtension {
public:
  bool CompareNodeSetWithValue(Xpath::CContext*, int32_t, const Xpath::CValue&, const Xpath::CValue&) override {
    return true;
  }
  bool CompareValueWithNodeSet(Xpath::CContext*, int32_t, const Xpath::CValue&, const Xpath::CValue&) override {
    return false;
  }
};

class XpathImplementationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // String values: the n elements read '10' and '3', their k attributes '5' and 'k5', w reads
    // 'word', and m reads '10' from its own text plus that of i; the six elements are r, two n, w,
    // m and i.
    m_document = m_trees.Build(u"<r><n k='5'>10</n><n k='k5'>3</n><w>word</w><m>1<i>0</i></m></r>");
    // A fresh implementation for each test, so extensions registered in one test do not reach the
    // next.
    m_implementation = Core::Make<XsltPrivate::CPrivateXpathImplementation>(
        Core::Make<Xpath::CBasicNodeArrayFactory>().Get());
    m_variables = Core::Make<CVariables>();
    // Going by the expectations below, these fragments read as '', '5', '10', 'word' and 'k5'.
    m_variables->values[u"empty"] = Fragment(u"").Get();
    m_variables->values[u"f5"] = Fragment(u"E a | A x | T 9 | /A | T 5 | /E").Get();
    m_variables->values[u"f10"] = Fragment(u"T 1 | C | T 7 | /C | T 0").Get();
    m_variables->values[u"fword"] = Fragment(u"T word").Get();
    m_variables->values[u"fk5"] = Fragment(u"E b | T k | E c | T 5 | /E | /E").Get();
    // Two values with the same type code differ only in text, so an = against w can match one and
    // not the other.
    m_variables->values[u"script"] = Core::Make<CForeignValue>(200, u"obj").Get();
    m_variables->values[u"scriptword"] = Core::Make<CForeignValue>(200, u"word").Get();
    m_variables->values[u"impostor"] = Core::Make<CForeignValue>(100, u"impostor").Get();
  }

  // Parses and evaluates against the document node and returns text. Booleans come back as true or
  // false and numbers in XPath form. Anything else is quoted after string conversion on the same
  // context, and an XPath error is returned as its message after '!'.
  std::string Evaluate(const char* expression) {
    Core::XInterface<Xpath::CExpr> expr;
    Xpath::CParser().Parse(expr, U(expression));
    // The outer context carries the variables, the core function library, the document order and
    // the implementation under test; the inner one makes the document node the context node.
    auto context = Core::Make<Xpath::CContext>(nullptr, m_variables.Get(), Core::Make<Xpath::CCoreFunctionLibrary>().Get(),
                                               nullptr, Core::Make<CDocumentOrder>().Get(), m_implementation.Get());
    auto root = Core::Make<Xpath::CContext>(context.Get(), m_document);
    try {
      Core::XInterface<Xpath::CValue> v = expr->Evaluate(root.Get());
      switch (v->GetType()) {
      case Xpath::CValue::BooleanType:
        return v->GetBoolean() ? "true" : "false";
      case Xpath::CValue::NumberType:
        return Core::ToUtf8(v->GetNumber().ToString());
      default:
        return "'" + Core::ToUtf8(Xpath::CValueConverter(root.Get()).ToString(*v)) + "'";
      }
    } catch (const Xpath::CXpathException& e) {
      return "!" + Core::ToUtf8(e.GetMessage());
    }
  }

  KeltoTest::CTreeFixture m_trees;
  Dom::XNode m_document;
  Core::XInterface<XsltPrivate::CPrivateXpathImplementation> m_implementation;
  Core::XInterface<CVariables> m_variables;
};

// Worked readings: //n = $f5 is false since neither '10' nor '3' is '5'; //n < $f5 holds through 3
// < 5 and //n > $f5 through 10 > 5; / = $f10 is false because the root reads '103word10'; $empty =
// 0 is false since '' converts to NaN; $f10 * 2 + number($f10) is 20 + 10.
TEST_F(XpathImplementationTest, FragmentConversionsAndComparisons) {
  // Predicate counts: [@k = $fk5] keeps only the second n, [n >= $f10] keeps r through its first
  // n, and [text() = $f10] keeps only the first n, since m's own text child is just '1'.
  struct {
    const char* expression;
    const char* result;
  } cases[] = {
      {"boolean($empty)", "true"},
      {"boolean($f5)", "true"},
      {"number($empty)", "NaN"},
      {"number($f5)", "5"},
      {"number($f10)", "10"},
      {"string($f5)", "'5'"},
      {"$f10", "'10'"},
      // A node set against a fragment: any node's string value, unit for unit
      // for = and !=, as numbers for the others.
      {"//n = $f10", "true"},
      {"//n = $f5", "false"},
      {"//n != $f10", "true"},
      {"//n[1] != $f10", "false"},
      {"//n < $f5", "true"},
      {"//n > $f5", "true"},
      {"//n > $f10", "false"},
      {"//n >= $f10", "true"},
      {"$f5 < //n", "true"},
      {"$f5 > //n", "true"},
      {"$f10 <= //n", "true"},
      {"$f10 < //n", "false"},
      {"//w = $fword", "true"},
      {"//w < $fword", "false"},
      {"$fword >= //w", "false"},
      {"//none = $f5", "false"},
      {"//none != $f5", "false"},
      // Attribute nodes compare by their own text, elements and the root by
      // the text of all their descendants; the fragment's text joins that
      // of its nested elements.
      {"//@k = $fk5", "true"},
      {"//@k = $f5", "true"},
      {"(//@k)[2] = $f5", "false"},
      {"$fk5 != //@k", "true"},
      {"$fk5 = (//@k)[1]", "false"},
      {"//@k < $f10", "true"},
      {"//m = $f10", "true"},
      {"$f10 = //m/text()", "false"},
      {"/ = $f10", "false"},
      {"//i <= $empty", "false"},
      {"//n = $empty", "false"},
      {"//n != $empty", "true"},
      // The same as predicates of child and attribute steps.
      {"count(//*[@k = $fk5])", "1"},
      {"count(//*[$f5 != @k])", "1"},
      {"count(//*[@k < $f10])", "1"},
      {"count(//*[n >= $f10])", "1"},
      {"count(//*[$f5 > n])", "1"},
      {"count(//*[text() = $f10])", "1"},
      {"count(//*[i <= $empty])", "0"},
      {"count(//*[@k != $empty])", "2"},
      // Other comparisons convert the fragment.
      {"$f5 = 5", "true"},
      {"$f5 = '5'", "true"},
      {"$empty = false()", "false"},
      {"$f10 = $f10", "true"},
      {"$f5 < $f10", "true"},
      {"$fk5 = 'k5'", "true"},
      {"$empty = ''", "true"},
      {"$empty = 0", "false"},
      {"$empty != $empty", "false"},
      {"$fk5 + 1", "NaN"},
      {"$f10 * 2 + number($f10)", "30"},
      {"not($empty)", "false"},
  };
  // Twice: the second round reads what the fragments kept from the first.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) EXPECT_EQ(Evaluate(c.expression), c.result) << c.expression << " " << round;
}

// Values are read as fragments only when they are fragments: another kind
// answers with its own conversions, registered or its own accessors, and
// cannot be compared with a node set unless its owner says how; a script
// object compares through its accessors.
TEST_F(XpathImplementationTest, OtherValueKindsAreNeverReadAsFragments) {
  struct {
    const char* expression;
    const char* result;
  } unregistered[] = {
      {"string($script)", "'obj'"},
      {"boolean($script)", "false"},
      {"string($impostor)", "'impostor'"},
      {"boolean($impostor)", "false"},
      // A script object against a node set: its string for = and !=, its
      // number (0) for the others, on either side.
      {"//n = $script", "false"},
      {"//n != $script", "true"},
      {"//w = $scriptword", "true"},
      {"$scriptword != //w", "false"},
      {"//n > $script", "true"},
      {"$script < //n", "true"},
      {"$script >= //n", "false"},
      {"//n <= $scriptword", "false"},
      {"//none != $script", "false"},
      {"$impostor < //n", "!Comparison not supported for extension data type"},
      {"count(//*[w = $scriptword])", "1"},
      {"count(//*[$script < n])", "1"},
      {"count(//*[@k != $script])", "2"},
      {"count(//*[@k = $impostor])", "!Comparison not supported for extension data type"},
  };
  for (const auto& c : unregistered) EXPECT_EQ(Evaluate(c.expression), c.result) << c.expression;

  auto conversions = Core::Make<CScriptConversions>();
  auto comparisons = Core::Make<CScriptComparisons>();
  // From here every value with type code 200 converts and compares through the two fixed
  // extensions.
  m_implementation->AddValueType(200, conversions.Get(), comparisons.Get());
  // The fragment type stays the processor's own.
  m_implementation->AddValueType(100, conversions.Get(), comparisons.Get());
  struct {
    const char* expression;
    const char* result;
  } registered[] = {
      {"string($script)", "'script:obj'"},
      {"number($script)", "42"},
      {"boolean($script)", "true"},
      {"//n = $script", "true"},
      {"$script = //n", "false"},
      {"count(//*[n = $script])", "6"},
      {"count(//*[$script = n])", "0"},
      {"string($f5)", "'5'"},
      {"string($impostor)", "'impostor'"},
      {"$impostor = //n", "!Comparison not supported for extension data type"},
  };
  for (const auto& c : registered) EXPECT_EQ(Evaluate(c.expression), c.result) << c.expression;
}

// The cases show operator code 0 matching unit for unit, so 'a ' and '1.0' do not equal 'a' and
// '1'. Codes 2 to 5 read numbers instead: '3' against '10' is decided as 3 and 10, and ' 2 ' reads
// as 2. Strings that read as NaN, such as 'a', '' or 'NaN', make those cases false.
TEST(PrivateValueCompareExtension, CompareStrings) {
  using C = XsltPrivate::CPrivateValueCompareExtension;
  struct {
    int32_t op;
    const char16_t* left;
    const char16_t* right;
    bool result;
  } cases[] = {
      {0, u"a", u"a", true},   {0, u"a", u"a ", false}, {1, u"a", u"b", true},    {0, u"1", u"1.0", false},
      {2, u"3", u"10", true},  {3, u"3", u"10", false}, {4, u"1", u"1.0", true},  {5, u" 2 ", u"2", true},
      {2, u"a", u"b", false},  {3, u"b", u"a", false},  {4, u"", u"", false},     {5, u"NaN", u"NaN", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(C::CompareStrings(c.op, c.left, c.right), c.result)
        << c.op << " " << Core::ToUtf8(c.left) << " " << Core::ToUtf8(c.right);
}

// The factory handed in is the one given back, and both extensions exist before any value type is
// added.
TEST(PrivateXpathImplementation, KeepsItsNodeArrayFactory) {
  auto factory = Core::Make<Xpath::CBasicNodeArrayFactory>();
  auto implementation = Core::Make<XsltPrivate::CPrivateXpathImplementation>(factory.Get());
  EXPECT_EQ(implementation->GetNodeArrayFactory(), factory.Get());
  EXPECT_NE(implementation->GetValueConvertExtension(), nullptr);
  EXPECT_NE(implementation->GetValueCompareExtension(), nullptr);
}

// The basic XSLT implementation creates one private XPath implementation and keeps it. Repeated
// calls return the same object, its use count stays at 1 after two calls to the getter, and it
// shares the services' node array factory.
TEST(PrivateXpathImplementation, OneForTheImplementationFactory) {
  Core::XInterface<Xslt::CBasicXsltImplementation> services(new Xslt::CBasicXsltImplementation());
  Xpath::CXpathImplementation* xpath = services->GetXpathImplementation();
  ASSERT_NE(dynamic_cast<XsltPrivate::CPrivateXpathImplementation*>(xpath), nullptr);
  EXPECT_EQ(services->GetXpathImplementation(), xpath);
  EXPECT_EQ(xpath->GetUseCount(), 1);
  EXPECT_EQ(xpath->GetNodeArrayFactory(), services->GetNodeArrayFactory());
}

} // namespace
