// A child step whose first predicate compares an attribute, or the local
// name, with an operand fixed for the evaluation (l:locale[@lang = $lang],
// *[local-name() = $name]) finds, from a parent it has already walked, its
// children through an index of those values; the nodes, their positions for
// later predicates and the errors stay those of the general evaluation,
// whatever the operand is.
#include <gtest/gtest.h>

#include <unordered_set>

#include "support/CraftedNames.h"

#include "xpath/evaluation/DocumentIndex.h"
#include "xpath/evaluation/NodeSetSummary.h"
#include "xpath/support/EvalFixture.h"

namespace {

using Core::XInterface;
using XpathTest::CEvalFixture;

class ChildIndex : public CEvalFixture {
protected:
  ChildIndex() {
    Load(Core::String(u"<r xmlns:p='urn:p'>"
                      u"<l><e a='1' b='x'/><f a='1'/><e a='2'/><e/>text<e a='1' p:a='2'/><!--c--><e a=''/><p:e a='1'/>"
                      u"<e a=' 1'/><e a='1'>one</e><?e pi?><g a='1'/>") +
         Filler() + u"</l><m><e a='1'/></m></r>");
    m_host.Namespaces().Declare(u"p", u"urn:p");
    m_host.Variables().Bind(u"", u"t", XpathTest::Boolean(true));
  }
  ~ChildIndex() override {
    m_host.Variables().Bind(u"", u"t", nullptr);
    m_host.Variables().Bind(u"", u"v", nullptr);
  }

  // Children enough that the parent is worth an index.
  static Core::String Filler() {
    Core::String filler;
    for (int i = 0; i < 64; ++i) filler += u"<z/>";
    return filler;
  }

  std::string Run(const XInterface<Xpath::CExpr>& expr) {
    try {
      return XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(m_document).Get()));
    } catch (const Xpath::CXpathException& e) {
      return "error " + std::to_string(e.GetCode());
    }
  }
};

// Each path is compiled once and evaluated again and again with every
// value of $v, as a stylesheet's lookup is; "and $t" keeps the general
// evaluation for the expected nodes.
TEST_F(ChildIndex, SameNodesAsTheGeneralEvaluation) {
  const char16_t* const paths[][2] = {
      {u"/r/l/e[@a = $v]", u"/r/l/e[(@a = $v) and $t]"},
      {u"/r/l/e[$v = @a]", u"/r/l/e[($v = @a) and $t]"},
      {u"/r/l/*[@a = $v]", u"/r/l/*[(@a = $v) and $t]"},
      {u"/r/l/node()[@a = $v]", u"/r/l/node()[(@a = $v) and $t]"},
      {u"/r/l/p:e[@a = $v]", u"/r/l/p:e[(@a = $v) and $t]"},
      {u"/r/l/e[@a = $v][2]", u"/r/l/e[(@a = $v) and $t][2]"},
      {u"/r/l/e[@a = $v][last()]", u"/r/l/e[(@a = $v) and $t][last()]"},
      {u"/r/l/e[@a = $v][@b]", u"/r/l/e[(@a = $v) and $t][@b]"},
      {u"/r/l/e[@a = $v][position() > 1]", u"/r/l/e[(@a = $v) and $t][position() > 1]"},
      {u"(/r/l/e[@a = $v])[last()]", u"(/r/l/e[(@a = $v) and $t])[last()]"},
      {u"/r/*/e[@a = $v]", u"/r/*/e[(@a = $v) and $t]"},
      {u"/r/l/e[@p:a = $v]", u"/r/l/e[(@p:a = $v) and $t]"},
      {u"/r/l/e[@a != $v]", u"/r/l/e[(@a != $v) and $t]"},
      {u"count(/r/l/e[@a = $v])", u"count(/r/l/e[(@a = $v) and $t])"},
      // the elements of a name from the root, by value
      {u"//e[@a = $v]", u"//e[(@a = $v) and $t]"},
      {u"/descendant::e[@a = $v][2]", u"/descendant::e[(@a = $v) and $t][2]"},
      {u"/descendant::e[true()][@a = $v][last()]", u"/descendant::e[(@a = $v) and $t][last()]"},
      {u"//e[@a = $v][@b]", u"//e[(@a = $v) and $t][@b]"},
      {u"//e[@p:a = $v]", u"//e[(@p:a = $v) and $t]"},
      {u"//e[@none = $v]", u"//e[(@none = $v) and $t]"},
      {u"//g[@a = $v]", u"//g[(@a = $v) and $t]"},
      {u"/r/l/e/descendant::e[@a = $v]", u"/r/l/e/descendant::e[(@a = $v) and $t]"},
      // by local name
      {u"/r/l/*[local-name() = $v]", u"/r/l/*[(local-name() = $v) and $t]"},
      {u"/r/l/*[$v = local-name(.)][2]", u"/r/l/*[($v = local-name(.)) and $t][2]"},
      {u"/r/l/*[local-name() = $v][@a = '1']", u"/r/l/*[(local-name() = $v) and $t][@a = '1']"},
      {u"/r/l/p:*[local-name() = $v]", u"/r/l/p:*[(local-name() = $v) and $t]"},
      {u"/r/l/e[local-name() = $v]", u"/r/l/e[(local-name() = $v) and $t]"},
      {u"/r/l/node()[local-name() = $v]", u"/r/l/node()[(local-name() = $v) and $t]"},
      {u"/r/l/processing-instruction()[local-name() = $v]",
       u"/r/l/processing-instruction()[(local-name() = $v) and $t]"},
      {u"/r/l/*[local-name() = concat($v, '')]", u"/r/l/*[(local-name() = concat($v, '')) and $t]"},
      {u"/r/l/*[local-name() = 'g']", u"/r/l/*[(local-name() = 'g') and $t]"},
      {u"/r/l/*[local-name() = name(..)]", u"/r/l/*[(local-name() = name(..)) and $t]"},
      {u"/r/l/*[local-name() != $v]", u"/r/l/*[(local-name() != $v) and $t]"},
      // the same parent met again and again within one evaluation
      {u"/r/l/node()[count(../e[@a = $v]) = position() mod 4]",
       u"/r/l/node()[count(../e[(@a = $v) and $t]) = position() mod 4]"},
      {u"/r/l/node()[../*[local-name() = $v][2]/@a = @a]",
       u"/r/l/node()[../*[(local-name() = $v) and $t][2]/@a = @a]"},
      // an attribute compared with a literal: by text, never by number
      {u"/r/l/*[@a = '1']", u"/r/l/*[(@a = '1') and $t]"},
      {u"/r/l/*['1' = @a][last()]", u"/r/l/*[('1' = @a) and $t][last()]"},
      {u"/r/l/e[@a = ''][1]", u"/r/l/e[(@a = '') and $t][1]"},
      {u"/r/l/e[@a = ' 1']", u"/r/l/e[(@a = ' 1') and $t]"},
      {u"/r/l/*[@a = '1'][@b]", u"/r/l/*[(@a = '1') and $t][@b]"},
      {u"/r/l/*[@a = 1]", u"/r/l/*[(@a = 1) and $t]"},
      {u"/r/l/*[@a = '1.0']", u"/r/l/*[(@a = '1.0') and $t]"},
      {u"//e[@a = '1'][2]", u"//e[(@a = '1') and $t][2]"},
      {u"/r/l/node()[count(../*[@a = '1']) = position() mod 4]",
       u"/r/l/node()[count(../*[(@a = '1') and $t]) = position() mod 4]"},
  };
  XInterface<Xpath::CValue> values[] = {
      XpathTest::String(u"1"),  XpathTest::String(u"2"),    XpathTest::String(u""),
      XpathTest::String(u"e"),  XpathTest::String(u"g"),    XpathTest::String(u"l"),
      XpathTest::String(u"3"),  XpathTest::String(u" 1"),   XpathTest::Number(1),
      XpathTest::Boolean(true), XpathTest::Fragment(u"1"),  Evaluate(u"/r/l/e/@a", m_document),
      Evaluate(u"/r/none", m_document),  Evaluate(u"/r/l/e[2]/@a", m_document),
      Evaluate(u"/r/l/f", m_document),
  };
  for (const auto& path : paths) {
    XInterface<Xpath::CExpr> indexed = XpathTest::Compile(path[0]);
    XInterface<Xpath::CExpr> general = XpathTest::Compile(path[1]);
    for (int round = 0; round < 3; ++round) {
      for (size_t i = 0; i < std::size(values); ++i) {
        m_host.Variables().Bind(u"", u"v", values[i]);
        EXPECT_EQ(Run(indexed), Run(general)) << Core::ToUtf8(path[0]) << " value " << i << " round " << round;
      }
    }
  }
}

// A fixed function of the host, as current() is, keys the index as a
// variable does, whatever node it gives: one attribute, none, several, an
// element compared by its string value.
TEST_F(ChildIndex, FixedCallKeysAsTheGeneralEvaluation) {
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  const char16_t* const paths[][2] = {
      {u"/r/l/*[@a = here()/@a]", u"/r/l/*[(@a = here()/@a) and $t]"},
      {u"/r/l/e[here()/@a = @a][2]", u"/r/l/e[(here()/@a = @a) and $t][2]"},
      {u"/r/l/*[@a = here()/@*]", u"/r/l/*[(@a = here()/@*) and $t]"},
      {u"/r/l/*[@a = here()]", u"/r/l/*[(@a = here()) and $t]"},
      {u"/r/l/*[@a = here()/@a][last()]", u"/r/l/*[(@a = here()/@a) and $t][last()]"},
      {u"/r/l/*[@a = here()/@a][@b]", u"/r/l/*[(@a = here()/@a) and $t][@b]"},
      {u"//e[@a = here()/@a]", u"//e[(@a = here()/@a) and $t]"},
      {u"/r/l/*[@a != here()/@a]", u"/r/l/*[(@a != here()/@a) and $t]"},
      {u"/r/l/*[@a < here()/@a + 1]", u"/r/l/*[(@a < here()/@a + 1) and $t]"},
      {u"/r/*/*[@a = here()/@a]", u"/r/*/*[(@a = here()/@a) and $t]"},
  };
  const char16_t* const here[] = {u"/r/l/e[1]", u"/r/l/e[2]", u"/r/l/e[3]", u"/r/l/e[4]", u"/r/l/e[5]",
                                  u"/r/l/e[6]", u"/r/l/e[7]", u"/r/l/g",    u"/r/m/e",    u"/r/none"};
  for (const auto& path : paths) {
    XInterface<Xpath::CExpr> indexed = XpathTest::Compile(path[0], library.Get());
    XInterface<Xpath::CExpr> general = XpathTest::Compile(path[1], library.Get());
    for (int round = 0; round < 3; ++round) {
      for (const char16_t* node : here) {
        library->SetHere(Node(node));
        EXPECT_EQ(Run(indexed), Run(general)) << Core::ToUtf8(path[0]) << " here " << Core::ToUtf8(node);
      }
    }
  }
  library->SetHere(Dom::XNode());
}

// Each shape looked up again and again from one parent takes its index:
// the document keeps lists after a few evaluations.
TEST_F(ChildIndex, LiteralsAndFixedCallsTakeTheIndex) {
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  const char16_t* const paths[] = {u"/r/l/*[@a = '1']", u"/r/l/*['2' = @a][1]", u"/r/l/*[@a = here()/@a]",
                                   u"/r/l/*[@a = '']"};
  for (const char16_t* path : paths) {
    Load(u"<r><l><e a='1'/><e a='2'/><e a=''/>" + Filler() + u"</l></r>");
    library->SetHere(Node(u"/r/l/e[2]"));
    XInterface<Xpath::CExpr> expr = XpathTest::Compile(path, library.Get());
    for (int round = 0; round < 3; ++round) EXPECT_NE(Run(expr), "") << Core::ToUtf8(path);
    EXPECT_GT(XpathPrivate::IndexedListCount(m_document.Get()), 0u) << Core::ToUtf8(path);
  }
  library->SetHere(Dom::XNode());
}

TEST_F(ChildIndex, KnownAnswers) {
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"/r/l/e[@a = $v]");
  struct Case {
    const char16_t* value;
    const char* expected;
  } cases[] = {
      {u"1", "e e e"}, {u"2", "e"}, {u"", "e"}, {u"3", ""},
  };
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) {
      m_host.Variables().Bind(u"", u"v", XpathTest::String(c.value));
      EXPECT_EQ(Run(expr), c.expected) << Core::ToUtf8(c.value);
    }
  }
}

// An operand that raises raises as the general evaluation does: at the
// first node of the step, so not for a parent without such children.
TEST_F(ChildIndex, ErrorsOfTheGeneralEvaluation) {
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"/r/l/e[@a = $v]");
  XInterface<Xpath::CExpr> none = XpathTest::Compile(u"/r/l/none[@a = $v]");
  m_host.Variables().Bind(u"", u"v", XpathTest::String(u"1"));
  for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(expr), "e e e");
  m_host.Variables().Bind(u"", u"v", nullptr);
  EXPECT_EQ(Run(expr), "error 14");
  EXPECT_EQ(Run(none), "");
  m_host.Variables().Bind(u"", u"v", XpathTest::String(u"2"));
  EXPECT_EQ(Run(expr), "e");
}

// A compiled expression outlives the documents it indexed, and indexes
// the documents it meets next on their own.
TEST_F(ChildIndex, ExpressionOutlivesItsDocuments) {
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"count(/r/e[@a = $v])");
  m_host.Variables().Bind(u"", u"v", XpathTest::String(u"1"));
  struct Case {
    const char16_t* markup;
    const char* expected;
  } cases[] = {{u"<r><e a='1'/><e a='2'/></r>", "number 1"}, {u"<r><e a='1'/><e a='1'/><e/></r>", "number 2"}};
  for (const auto& c : cases) {
    Dom::XNode document = m_trees.Build(c.markup);
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(document).Get())), c.expected);
    }
  }
  expr = nullptr;
}

// From a parent with many children, a name test's children are found
// again without a walk: positions, later predicates and counts stay those
// of the walk (node() keeps the walk), for that parent and for others.
TEST_F(ChildIndex, ChildrenByName) {
  Core::String markup = u"<r><big>";
  for (int i = 0; i < 150; ++i) {
    markup += i % 3 == 0 ? u"<a n='" + Core::FromUtf8(std::to_string(i)) + u"'/>" : Core::String(u"<b/>text");
  }
  markup += u"</big><small><a n='x'/><b/><a n='y'/></small></r>";
  Load(markup);
  const char16_t* const paths[][2] = {
      {u"count(/r/big/a)", u"count(/r/big/node()[self::a])"},
      {u"/r/big/a[1]/@n", u"/r/big/node()[self::a][1]/@n"},
      {u"/r/big/a[last()]/@n", u"/r/big/node()[self::a][last()]/@n"},
      {u"/r/big/a[17]/@n", u"/r/big/node()[self::a][17]/@n"},
      {u"count(/r/big/a[@n > 100])", u"count(/r/big/node()[self::a][@n > 100])"},
      {u"/r/big/a[@n > 100][2]/@n", u"/r/big/node()[self::a][@n > 100][2]/@n"},
      {u"count(/r/*/a)", u"count(/r/*/node()[self::a])"},
      {u"/r/small/a[2]/@n", u"/r/small/node()[self::a][2]/@n"},
      {u"boolean(/r/big/c)", u"boolean(/r/big/node()[self::c])"},
      {u"count(/r/big/b)", u"count(/r/big/node()[self::b])"},
  };
  for (const auto& path : paths) {
    XInterface<Xpath::CExpr> named = XpathTest::Compile(path[0]);
    XInterface<Xpath::CExpr> walked = XpathTest::Compile(path[1]);
    std::string expected = Run(walked);
    for (int round = 0; round < 4; ++round) EXPECT_EQ(Run(named), expected) << Core::ToUtf8(path[0]);
  }
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/r/big/a)")), "number 50");
  EXPECT_EQ(Run(XpathTest::Compile(u"string(/r/big/a[last()]/@n)")), "string 147");
}

// A child step by name compared with a literal or a fixed operand, as a
// test reads it from one context again and again (value = 'x' in a when):
// a parent with many children finds them by their string value, with the
// answers of the general comparison: by text, never by number, an element
// by all its text, no child of another name or namespace. The same holds
// for such a comparison as the predicate of a step.
TEST_F(ChildIndex, ChildrenByStringValue) {
  Load(Core::String(u"<r xmlns:p='urn:p'><t><v>x</v><v>x<b>y</b></v><v/><v> x</v><v>1.0</v><p:v>q</p:v><w>w</w>"
                    u"t<v><!--c-->z</v>") +
       Filler() + u"</t><s><v>x</v></s></r>");
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  library->SetHere(Node(u"/r/t/v[2]"));
  const char16_t* const tests[][2] = {
      {u"v = $v", u"v[$t] = $v"},
      {u"$v = v", u"$v = v[$t]"},
      {u"v = 'x'", u"v[$t] = 'x'"},
      {u"'xy' = v", u"'xy' = v[$t]"},
      {u"v = ''", u"v[$t] = ''"},
      {u"v = ' x'", u"v[$t] = ' x'"},
      {u"v = 'q'", u"v[$t] = 'q'"},
      {u"v = 'z'", u"v[$t] = 'z'"},
      {u"v = 1", u"v[$t] = 1"},
      {u"v = '1'", u"v[$t] = '1'"},
      {u"v != 'x'", u"v[$t] != 'x'"},
      {u"v = here()", u"v[$t] = here()"},
      {u"w = $v", u"w[$t] = $v"},
      {u"none = $v", u"none[$t] = $v"},
      {u"p:v = 'q'", u"p:v[$t] = 'q'"},
      {u"not(v = $v)", u"not(v[$t] = $v)"},
      {u"count(../*[v = $v])", u"count(../*[v[$t] = $v])"},
      {u"../*[v = 'xy']", u"../*[v[$t] = 'xy']"},
      {u"../*[v = here()]", u"../*[v[$t] = here()]"},
      {u"../*[v = $v][1]", u"../*[v[$t] = $v][1]"},
  };
  const char16_t* const contexts[] = {u"/r/t", u"/r/s", u"/r/t/v[2]", u"/r/t/text()", u"/r/t/w"};
  XInterface<Xpath::CValue> values[] = {
      XpathTest::String(u"x"),  XpathTest::String(u"xy"),  XpathTest::String(u""),
      XpathTest::String(u" x"), XpathTest::String(u"1"),   XpathTest::String(u"1.0"),
      XpathTest::String(u"q"),  XpathTest::String(u"w"),   XpathTest::Number(1),
      XpathTest::Boolean(true), XpathTest::Fragment(u"x"), Evaluate(u"/r/t/v[2]", m_document),
      Evaluate(u"/r/none", m_document),  Evaluate(u"/r/t/v", m_document),
  };
  auto runAt = [&](const XInterface<Xpath::CExpr>& expr, const Dom::XNode& node) -> std::string {
    try {
      return XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(node).Get()));
    } catch (const Xpath::CXpathException& e) {
      return "error " + std::to_string(e.GetCode());
    }
  };
  for (const auto& test : tests) {
    XInterface<Xpath::CExpr> indexed = XpathTest::Compile(test[0], library.Get());
    XInterface<Xpath::CExpr> general = XpathTest::Compile(test[1], library.Get());
    for (const char16_t* context : contexts) {
      Dom::XNode node = Node(context);
      for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(values); ++i) {
          m_host.Variables().Bind(u"", u"v", values[i]);
          EXPECT_EQ(runAt(indexed, node), runAt(general, node))
              << Core::ToUtf8(test[0]) << " at " << Core::ToUtf8(context) << " value " << i << " round " << round;
        }
      }
    }
  }
  // The string values are indexed: more lists than the names alone give
  // (counting reads the children by name; a first child is sought in place).
  size_t lists[2] = {};
  const char16_t* const texts[] = {u"count(v) > 0", u"v = 'x'"};
  for (int i = 0; i < 2; ++i) {
    Load(u"<r><t><v>x</v><v>y</v><v>z</v>" + Filler() + u"</t></r>");
    XInterface<Xpath::CExpr> expr = XpathTest::Compile(texts[i]);
    Dom::XNode node = Node(u"/r/t");
    for (int round = 0; round < 3; ++round) EXPECT_EQ(runAt(expr, node), "boolean true") << Core::ToUtf8(texts[i]);
    lists[i] = XpathPrivate::IndexedListCount(m_document.Get());
  }
  EXPECT_GT(lists[0], 0u);
  EXPECT_GT(lists[1], lists[0]);
  library->SetHere(Dom::XNode());
}

// Where the index declines a parent (met the first time, or of few
// children), a key's operand is read once, by the general comparison alone.
TEST_F(ChildIndex, ADeclinedKeyReadsItsOperandOnce) {
  Load(u"<r><t><v>x</v><v>y</v>" + Filler() + u"</t><s><v>x</v></s></r>");
  XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  library->SetHere(Node(u"/r/s/v"));
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"v = string(here())", library.Get());
  for (const char16_t* parent : {u"/r/t", u"/r/s"}) {
    library->calls.clear();
    EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(Node(parent)).Get())), "boolean true");
    EXPECT_EQ(library->calls["here"], 1) << Core::ToUtf8(parent);
  }
  library->SetHere(Dom::XNode());
}

// Children whose string values are not one text node are copied into the
// index; past a bound the index declines and they are walked, so that a
// document cannot make its text be copied once per level it is tested at.
TEST_F(ChildIndex, StringValuesCopiedPastABoundAreWalked) {
  Core::String big(size_t(1) << 20, u'a');
  Core::String source = u"<r><t>";
  for (int i = 0; i < 17; ++i) source += u"<v>" + big + u"<b/>" + big + u"</v>";
  source += u"<v>x<b/>y</v>" + Filler() + u"</t></r>";
  size_t lists[2] = {};
  const char16_t* const texts[] = {u"count(v) > 0", u"v = 'xy'"};
  for (int i = 0; i < 2; ++i) {
    Load(source);
    XInterface<Xpath::CExpr> expr = XpathTest::Compile(texts[i]);
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(Node(u"/r/t")).Get())), "boolean true");
    }
    lists[i] = XpathPrivate::IndexedListCount(m_document.Get());
  }
  EXPECT_GT(lists[0], 0u);
  EXPECT_EQ(lists[1], lists[0]);
}

// The indexes belong to the document: fifty expressions that look one
// table up keep what one of them keeps, and find the same nodes.
TEST_F(ChildIndex, SharedByEveryExpression) {
  Core::String markup = u"<r><t>";
  for (int i = 0; i < 200; ++i) {
    Core::String n = Core::FromUtf8(std::to_string(i % 40));
    markup += u"<row k='" + n + u"'/><other k='" + n + u"'/>";
  }
  markup += u"</t></r>";
  Load(markup);
  const char16_t* const paths[] = {u"count(/r/t/row[@k = $v])", u"count(/r/t/*[local-name() = 'row'])",
                                   u"count(/r/t/row)"};
  m_host.Variables().Bind(u"", u"v", XpathTest::String(u"7"));
  size_t afterOne = 0;
  for (int place = 0; place < 50; ++place) {
    for (const char16_t* path : paths) {
      XInterface<Xpath::CExpr> expr = XpathTest::Compile(path);
      for (int round = 0; round < 3; ++round) EXPECT_NE(Run(expr), "number 0") << Core::ToUtf8(path);
    }
    if (place == 0) afterOne = XpathPrivate::IndexedListCount(m_document.Get());
  }
  EXPECT_GT(afterOne, 0u);
  EXPECT_EQ(XpathPrivate::IndexedListCount(m_document.Get()), afterOne);
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/r/t/row[@k = $v])")), "number 5");
}

// //name from the root reads one list per name, built for the document
// once; positions count in document order as the descendant axis does.
TEST_F(ChildIndex, ElementsOfANameFromTheRoot) {
  Load(u"<a><b n='1'><a n='2'><a n='3'/></a></b>t<c><a n='4'/><b n='5'><a n='6'/></b></c><p:a xmlns:p='u'/></a>");
  const char16_t* const paths[][2] = {
      {u"//a/@n", u"/descendant::*[local-name() = 'a' and namespace-uri() = '']/@n"},
      {u"count(//a)", u"count(/descendant::*[local-name() = 'a' and namespace-uri() = ''])"},
      {u"/descendant::a[3]/@n", u"/descendant::*[local-name() = 'a' and namespace-uri() = ''][3]/@n"},
      {u"//a[@n > 2]/@n", u"/descendant::*[local-name() = 'a' and namespace-uri() = ''][@n > 2]/@n"},
      {u"//b/a/@n", u"/descendant::*[local-name() = 'b']/a/@n"},
      {u"count(//none)", u"0"},
  };
  for (const auto& path : paths) {
    XInterface<Xpath::CExpr> indexed = XpathTest::Compile(path[0]);
    std::string expected = Run(XpathTest::Compile(path[1]));
    for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(indexed), expected) << Core::ToUtf8(path[0]);
  }
  EXPECT_EQ(Run(XpathTest::Compile(u"count(//a)")), "number 5");
  // From another node than the root the walk stays.
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/a/c/descendant::a)")), "number 2");
}

// A tree that its builder has not ended is read by walks alone, and so is
// a tree read once.
TEST_F(ChildIndex, TreeBeingBuiltIsNotIndexed) {
  Dom::XNode document;
  XInterface<Sxp::IDocumentHandler> builder = m_trees.NewBuilder(document);
  builder->StartDocument();
  builder->StartElement(u"r");
  XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"count(//r)");
  for (int round = 0; round < 3; ++round) {
    XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(document).Get()));
  }
  EXPECT_EQ(XpathPrivate::IndexedListCount(document.Get()), 0u);
  builder->EndElement();
  builder->EndDocument();
  // A document read once keeps nothing; read again, its list is made.
  EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(document).Get())), "number 1");
  EXPECT_EQ(XpathPrivate::IndexedListCount(document.Get()), 0u);
  EXPECT_EQ(XpathTest::DescribeValue(*expr->Evaluate(m_host.MakeContext(document).Get())), "number 1");
  EXPECT_EQ(XpathPrivate::IndexedListCount(document.Get()), 1u);
}

// Attribute values built to share the C++ library's fixed-seed string hash,
// as a hostile document would write them: they spread under the hash of the
// indexes' keys and of a node set's values read for comparisons, and each
// is still found by value, by local name and by comparison.
TEST_F(ChildIndex, ValuesOfOneLibraryHash) {
  std::vector<Core::String> values = TestSupport::MurmurCollidingNames(9);
  ASSERT_EQ(values.size(), 512u);
  std::unordered_set<size_t> library, keys, summary;
  for (const Core::String& v : values) {
    library.insert(std::hash<Core::String>{}(v));
    keys.insert(XpathPrivate::CIndexTextHash{}(v) % 1024);
    summary.insert(XpathPrivate::CNodeSetSummary::CStringHash{}(v) % 1024);
  }
  EXPECT_EQ(library.size(), 1u);
  EXPECT_GT(keys.size(), 250u);
  EXPECT_GT(summary.size(), 250u);

  Core::String markup = u"<r><t>";
  for (size_t i = 0; i < values.size(); ++i) {
    markup += u"<e a='" + values[i] + u"' i='" + Core::FromUtf8(std::to_string(i)) + u"'/><" + values[i] + u"/>";
  }
  markup += u"</t><u>";
  for (size_t i = 0; i < values.size(); i += 2) markup += u"<f a='" + values[i] + u"'/>";
  markup += u"</u></r>";
  Load(markup);
  XInterface<Xpath::CExpr> byValue = XpathTest::Compile(u"string(/r/t/e[@a = $v]/@i)");
  XInterface<Xpath::CExpr> fromRoot = XpathTest::Compile(u"string(//e[@a = $v]/@i)");
  XInterface<Xpath::CExpr> byLocalName = XpathTest::Compile(u"count(/r/t/*[local-name() = $v])");
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < values.size(); i += 7) {
      m_host.Variables().Bind(u"", u"v", XpathTest::String(values[i]));
      std::string index = "string " + std::to_string(i);
      EXPECT_EQ(Run(byValue), index) << i;
      EXPECT_EQ(Run(fromRoot), index) << i;
      EXPECT_EQ(Run(byLocalName), "number 1") << i;
    }
  }
  EXPECT_GT(XpathPrivate::IndexedListCount(m_document.Get()), 0u);
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/r/t/e[@a = /r/u/f/@a])")), "number 256");
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/r/t/e[@a != /r/u/f[1]/@a])")), "number 511");
}

// A walk that meets thousands of large parents once each stops noting new
// parents, but a parent indexed before keeps its index: a key it is asked
// for next is indexed as the first was.
TEST_F(ChildIndex, IndexedParentOutlivesAWalkOverManyParents) {
  Core::String markup = u"<r><t>";
  for (int i = 0; i < 100; ++i) {
    Core::String n = Core::FromUtf8(std::to_string(i));
    markup += u"<row k='" + n + u"' j='" + n + u"'/>";
  }
  markup += u"</t>";
  for (int i = 0; i < 4200; ++i) markup += u"<s>" + Filler() + u"<z/></s>";
  markup += u"</r>";
  Load(markup);
  m_host.Variables().Bind(u"", u"v", XpathTest::String(u"7"));
  XInterface<Xpath::CExpr> byK = XpathTest::Compile(u"count(/r/t/row[@k = $v])");
  for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(byK), "number 1");
  size_t indexed = XpathPrivate::IndexedListCount(m_document.Get());
  EXPECT_GT(indexed, 0u);
  EXPECT_EQ(Run(XpathTest::Compile(u"count(/r/s/z[@a = $v])")), "number 0");
  XInterface<Xpath::CExpr> byJ = XpathTest::Compile(u"count(/r/t/row[@j = $v])");
  for (int round = 0; round < 3; ++round) EXPECT_EQ(Run(byJ), "number 1");
  EXPECT_GT(XpathPrivate::IndexedListCount(m_document.Get()), indexed);
}

} // namespace
