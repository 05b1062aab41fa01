#include <gtest/gtest.h>

#include <vector>

#include "xpath/CommonNodeSet.h"
#include "xpath/PathExpr.h"
#include "xml/tree/DocumentStore.h"
#include "xpath/support/EvalFixture.h"

namespace {

using XpathTest::CEvalFixture;

const char16_t* kDoc =
    u"<?top t?><r xmlns:p='urn:p'>"
    u"<a id='a1' x='1' y='2'><b>t1</b><c/><b><d/></b></a>"
    u"<!--note--><a id='a2'><b>t2</b><?pi data?></a>"
    u"<p:e xmlns='urn:d'><f p:z='3'/></p:e>"
    u"</r>";

class EvalPaths : public CEvalFixture {
protected:
  EvalPaths() {
    Load(kDoc);
    m_host.Namespaces().Declare(u"q", u"urn:p");
    m_host.Namespaces().Declare(u"d", u"urn:d");
  }
};

TEST_F(EvalPaths, Axes) {
  struct Case {
    const char16_t* context;
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/", u"child::node()", "?top r"},
      {u"/r/a[1]", u"child::*", "b c b"},
      {u"/r/a[1]", u"descendant::*", "b c b d"},
      {u"/r/a[1]", u"descendant-or-self::*", "a b c b d"},
      {u"/r/a[1]/b[2]/d", u"ancestor::*", "r a b"},
      {u"/r/a[1]/b[2]/d", u"ancestor-or-self::node()", "/ r a b d"},
      {u"/r/a[1]/c", u"parent::node()", "a"},
      {u"/r/a[1]/c", u"self::c", "c"},
      {u"/r/a[1]/c", u"self::b", ""},
      {u"/r/a[1]/c", u"following-sibling::node()", "b"},
      {u"/r/a[1]/c", u"preceding-sibling::node()", "b"},
      {u"/r/a[1]/c", u"following::node()", "b d comment a b text ?pi p:e f"},
      {u"/r/a[2]", u"preceding::node()", "?top a b text c b d comment"},
      {u"/r/a[1]", u"attribute::node()", "@id @x @y"},
      {u"/r/a[1]", u"@*", "@id @x @y"},
      {u"/", u"parent::node() | ancestor::node()", ""},
      {u"/", u"ancestor-or-self::node()", "/"},
      {u"/r/comment()", u"@* | namespace::*", ""},
      {u"/", u"@*", ""},
      {u"/r/a[1]/b[1]/text()", u"@* | child::node() | namespace::*", ""},
      // descendant stops at the end of the context node's subtree
      {u"/r/a[1]/b[1]", u"descendant::node()", "text"},
      // reverse axes count positions nearest first
      {u"/r/a[1]/b[2]/d", u"ancestor::*[1]", "b"},
      {u"/r/a[1]/b[2]/d", u"ancestor::*[last()]", "r"},
      {u"/r/a[1]/b[2]", u"preceding-sibling::*[1]", "c"},
      {u"/r/a[1]/b[2]", u"preceding-sibling::b[1]", "b"},
      {u"/r/a[1]/b[2]", u"preceding-sibling::b[last()]", "b"},
      {u"/r/a[1]/b[1]", u"following-sibling::b[1]/d", "d"},
      {u"/r/a[2]", u"preceding-sibling::*[position() = last()]", "a"},
      {u"/r/a[2]", u"count(preceding-sibling::node())", "number 2"},
      {u"/r/a[1]/b[2]", u"count(preceding-sibling::text())", "number 0"},
      {u"/r/a[2]/b", u"preceding::*[1]", "d"},
      {u"/r/a[2]/b", u"preceding::*[2]", "b"},
      // a reverse step as a whole path yields document order
      {u"/r/a[1]/b[2]/d", u"ancestor::* | .", "r a b d"},
  };
  for (const auto& c : cases) {
    Dom::XNode node = Node(c.context);
    ASSERT_TRUE(node) << Core::ToUtf8(c.context);
    EXPECT_EQ(Eval(c.text, node), c.expected) << Core::ToUtf8(c.context) << " " << Core::ToUtf8(c.text);
  }
}

TEST_F(EvalPaths, ReverseAxesReportTheirOrder) {
  Dom::XNode d = Node(u"/r/a[1]/b[2]/d");
  const struct {
    const char16_t* text;
    bool reverse;
  } cases[] = {{u"ancestor::node()", true},          {u"ancestor-or-self::node()", true},
               {u"preceding::node()", true},         {u"preceding-sibling::node()", true},
               {u"following::node()", false},        {u"child::node()", false},
               {u"descendant-or-self::node()", false}, {u"self::node()", false}};
  for (const auto& c : cases) {
    Core::XInterface<Xpath::CExpr> expr = XpathTest::Compile(c.text);
    auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr.Get());
    ASSERT_TRUE(path);
    Core::XInterface<Xpath::CNodeSet> set = path->GetSteps()[0]->GetAxis()->CreateNodeSet(d);
    EXPECT_EQ(set->IsReverseOrder(), c.reverse) << Core::ToUtf8(c.text);
    EXPECT_EQ(set->IsDocumentOrder(), !c.reverse) << Core::ToUtf8(c.text);
  }
}

// From an attribute or namespace node the following axis starts with the
// element's children, which follow the attribute in document order.
TEST_F(EvalPaths, FollowingFromAttributeAndNamespaceNodes) {
  EXPECT_EQ(Eval(u"following::node()", Node(u"/r/a[1]/@x")), "b text c b d comment a b text ?pi p:e f");
  EXPECT_EQ(Eval(u"following::*[1]", Node(u"/r/a[1]/@x")), "b");
  EXPECT_EQ(Eval(u"count(following::node())", Node(u"/r/q:e/d:f/@q:z")), "number 0");
  // A namespace node belongs to the element that declared it.
  EXPECT_EQ(Eval(u"following::node()", Node(u"/r/namespace::p")), "a b text c b d comment a b text ?pi p:e f");
  EXPECT_EQ(Eval(u"following::node()[1]", Node(u"/r/q:e/namespace::node()[name() = '']")), "f");
  EXPECT_EQ(Eval(u"following-sibling::node() | preceding-sibling::node()", Node(u"/r/a[1]/@x")), "");
  EXPECT_EQ(Eval(u"following-sibling::* | preceding-sibling::*", Node(u"/r/a[1]/@x")), "");
  // preceding of an attribute skips its element, an ancestor
  EXPECT_EQ(Eval(u"preceding::node()", Node(u"/r/a[2]/@id")), "?top a b text c b d comment");
  EXPECT_EQ(Eval(u"parent::node() | ancestor::*", Node(u"/r/a[1]/@x")), "r a");
}

TEST_F(EvalPaths, NodeTests) {
  struct Case {
    const char16_t* context;
    const char16_t* text;
    const char* expected;
  } cases[] = {
      // name tests match the axis's principal node type: attributes only on
      // the attribute axis, namespace nodes only on the namespace axis
      {u"/r/a[1]/@x", u"self::*", ""},
      {u"/r/a[1]/@x", u"self::x", ""},
      {u"/r/a[1]/@x", u"self::node()", "@x"},
      {u"/r/a[1]/@x", u"ancestor-or-self::*", "r a"},
      {u"/r/a[1]/@x", u"ancestor-or-self::node()", "/ r a @x"},
      {u"/r/a[1]/@x", u"descendant-or-self::*", ""},
      {u"/r/a[1]/@x", u"descendant-or-self::node()", "@x"},
      {u"/r/q:e/d:f/@q:z", u"self::q:*", ""},
      {u"/r/q:e/d:f/@q:z", u"self::q:z", ""},
      {u"/r/q:e/d:f", u"@*/self::node()", "@p:z"},
      {u"/r/q:e/d:f", u"attribute::*", "@p:z"},
      {u"/r/q:e/d:f", u"count(namespace::*/self::*)", "number 0"},
      {u"/r/q:e/d:f", u"count(namespace::p/self::p)", "number 0"},
      {u"/r/q:e/d:f", u"count(namespace::*/self::node())", "number 3"},
      {u"/r/q:e/d:f", u"count(namespace::*/ancestor-or-self::*)", "number 3"},
      {u"/r/a[1]", u"self::*", "a"},
      {u"/r", u"p:e", "error 13"},
      {u"/r", u"q:e", "p:e"},
      {u"/r", u"q:*", "p:e"},
      {u"/r", u"*/q:*", ""},
      // an unprefixed name test does not take the default namespace
      {u"/r/q:e", u"f", ""},
      {u"/r/q:e", u"d:f", "f"},
      {u"/r/q:e", u"d:*", "f"},
      {u"/r/q:e/d:f", u"@q:z", "@p:z"},
      {u"/r/q:e/d:f", u"@z", ""},
      {u"/r/q:e/d:f", u"@q:*", "@p:z"},
      // an undeclared prefix matters only for a candidate of that local name
      {u"/r", u"a/b/undeclared:x", ""},
      {u"/r", u"a/undeclared:b", "error 13"},
      {u"/r", u"node()", "a comment a p:e"},
      {u"/r", u"text()", ""},
      {u"/r/a[1]", u"b/text()", "text"},
      {u"/r", u"comment()", "comment"},
      {u"/", u"processing-instruction()", "?top"},
      {u"/", u"processing-instruction('top')", "?top"},
      {u"/", u"processing-instruction('TOP')", ""},
      {u"/", u"processing-instruction('top ')", ""},
      {u"/r/a[2]", u"processing-instruction('pi')", "?pi"},
  };
  for (const auto& c : cases) {
    Dom::XNode node = Node(c.context);
    ASSERT_TRUE(node) << Core::ToUtf8(c.context);
    EXPECT_EQ(Eval(c.text, node), c.expected) << Core::ToUtf8(c.context) << " " << Core::ToUtf8(c.text);
  }
  Core::XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"foo:bar");
  auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr.Get());
  EXPECT_EQ(path->GetSteps()[0]->GetNodeTest()->GetLocalName(), u"bar");
  expr = XpathTest::Compile(u"foo:*");
  path = dynamic_cast<const Xpath::CPathExpr*>(expr.Get());
  EXPECT_EQ(path->GetSteps()[0]->GetNodeTest()->GetLocalName(), u"");
}

TEST_F(EvalPaths, NamespaceNodesMatchByPrefix) {
  Dom::XNode f = Node(u"/r/q:e/d:f");
  EXPECT_EQ(Eval(u"namespace::xml", f), "ns:xml");
  EXPECT_EQ(Eval(u"namespace::p", f), "ns:p");
  EXPECT_EQ(Eval(u"string(namespace::p)", f), "string urn:p");
  EXPECT_EQ(Eval(u"count(namespace::*)", f), "number 3");
  EXPECT_EQ(Eval(u"namespace::q", f), "");
  EXPECT_EQ(Eval(u"count(namespace::node()[name() = ''])", f), "number 1");
  EXPECT_EQ(Eval(u"local-name(namespace::p)", f), "string p");
  EXPECT_EQ(Eval(u"name(namespace::p)", f), "string p");
  EXPECT_EQ(Eval(u"namespace::p/self::p", f), "");
  EXPECT_EQ(Eval(u"namespace::p/self::node()", f), "ns:p");
  // The default namespace is declared on an ancestor; the node met through f is f's.
  EXPECT_EQ(Eval(u"namespace::node()[name() = '']/parent::*", f), "f");
}

TEST_F(EvalPaths, PredicatesAndPaths) {
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/r/a[1]/b[2]", "b"},
      {u"/r/a[1]/*[position() = last()]", "b"},
      {u"/r/a[1]/*[last()]/d", "d"},
      {u"(//b)[1]/text()", "text"},
      {u"count((//b)[1])", "number 1"},
      {u"count(//b[1])", "number 2"},
      {u"//b[2.0]/d", "d"},
      {u"/r/a[1]/*['0']", "b c b"},
      {u"/r/a[1]/*[0]", ""},
      {u"/r/a[1]/*[b or d]", "b"},
      {u"/r/a[@x = 1]/@y", "@y"},
      {u"/r/a[1]/*[2][1]", "c"},
      {u"/r/a[1]/*[2][2]", ""},
      {u"/r/a[1]/*[position() > 1][last()]", "b"},
      {u"/r/a[1]/*[position() > 1][position() = 1]", "c"},
      {u"/r/a[1]/*[last()][last()][last()]", "b"},
      {u"//a/b | //a/b", "b b b"},
      {u"//d | //c | /r", "r c d"},
      {u"/r/a[2] | /r/a[1]", "a a"},
      {u"/", "/"},
      {u"/..", ""},
      {u"//@*", "@id @x @y @id @p:z"},
      {u"/r/a/b/..", "a a"},
      {u"/r//b", "b b b"},
      {u"/r/a[1]//node()", "b text c b d"},
      {u"//b/d/ancestor::*", "r a b"},
      {u"//c/following-sibling::b/d", "d"},
      {u"/r/a[1]/b/self::b", "b b"},
      {u"/r/a[1]/b/attribute::c", ""},
      {u"//b[. = 't2']/../@id", "@id"},
      {u"//*[@id][2]", "a"},
      {u"//*[@id][2]/@id = 'a2'", "boolean true"},
      {u"count(//node())", "number 15"},
      {u"//*[local-name() = 'e']/*", "f"},
      // // before a child step: position-free predicates select as on the
      // descendant axis, positional ones count among siblings.
      {u"//b[d]", "b"},
      {u"//b[. = 't2'] | //b[not(node())]", "b"},
      {u"//b[last()]", "b b"},
      {u"//b[position() = 1]", "b b"},
      {u"//b[1 + 0]", "b b"},
      {u"//*[b and position() = 1]", "a"},
      {u"//*[b][2]", "a"},
      {u"/r//*[@id]/b[1]", "b b"},
      {u".//b[string(d) = '']", "b b b"},
      // a collected path's last child step, taken in place: each node once,
      // counted and summed without an order and listed in document order
      {u"//b/d/../../b", "b b"},
      {u"count(/r/a/b/../b)", "number 3"},
      {u"/r/a[2]/preceding-sibling::*/b", "b b"},
      {u"count(//b/ancestor::*/b)", "number 3"},
      {u"sum(//f/ancestor::*/@id) = 0", "boolean true"},
      {u"count(//*/q:e)", "number 1"},
      {u"//*/d:f", "f"},
      {u"boolean(//d/ancestor::*/c)", "boolean true"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

// A path built by hand and planned selects as the same path parsed.
TEST_F(EvalPaths, HandBuiltPathsSelectAsParsedOnes) {
  using Core::XInterface;
  auto step = [](Xpath::CAxis* axis, Xpath::CNodeTest* test, const char16_t* predicate = nullptr) {
    XInterface<Xpath::CStepExpr> built = new Xpath::CStepExpr(axis, test);
    if (predicate) built->AddPredicate(new Xpath::CPredicate(XpathTest::Compile(predicate)));
    return built;
  };
  auto name = [](const char16_t* local) { return new XpathPrivate::CNameNodeTest(u"", local); };
  struct Case {
    const char* what;
    std::vector<XInterface<Xpath::CStepExpr>> steps;
    const char* expected;
  } cases[] = {
      {"/r/a/b/..",
       {step(new XpathPrivate::CChildAxis(), name(u"r")), step(new XpathPrivate::CChildAxis(), name(u"a")),
        step(new XpathPrivate::CChildAxis(), name(u"b")),
        step(new XpathPrivate::CParentAxis(), new XpathPrivate::CNodeNodeTest())},
       "a a"},
      {"//b[. = 't2']",
       {step(new XpathPrivate::CDescendantOrSelfAxis(), new XpathPrivate::CNodeNodeTest()),
        step(new XpathPrivate::CChildAxis(), name(u"b"), u". = 't2'")},
       "b"},
      {"/r/a[@x = 1]/@y",
       {step(new XpathPrivate::CChildAxis(), name(u"r")), step(new XpathPrivate::CChildAxis(), name(u"a"), u"@x = 1"),
        step(new XpathPrivate::CAttributeAxis(), new XpathPrivate::CNameNodeTest(u"", u"y", Dom::ATTRIBUTE_NODE))},
       "@y"},
  };
  for (const Case& c : cases) {
    XInterface<Xpath::CPathExpr> path = new Xpath::CPathExpr(true);
    for (const XInterface<Xpath::CStepExpr>& s : c.steps) path->AddStep(s);
    XpathPrivate::PlanExpr(path.Get(), m_host.GetFunctionLibrary());
    XInterface<Xpath::CValue> value = path->Evaluate(m_host.MakeContext(m_document).Get());
    EXPECT_EQ(XpathTest::DescribeValue(*value), c.expected) << c.what;
    EXPECT_EQ(Eval(Core::FromUtf8(c.what)), c.expected) << c.what << " parsed";
  }
}

TEST_F(EvalPaths, FiltersAndVariables) {
  m_host.Variables().Bind(u"", u"s", XpathTest::String(u"str"));
  m_host.Variables().Bind(u"", u"n", XpathTest::Number(2));
  Core::XInterface<Xpath::CValue> as = Evaluate(u"//a", m_document);
  m_host.Variables().Bind(u"", u"as", as);
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"($s)", "string str"},
      {u"$as", "a a"},
      {u"$as[2]/b", "b"},
      {u"$as[$n]/@id", "@id"},
      {u"$as/b[1]", "b b"},
      {u"$as//d", "d"},
      {u"($as | $as)[last()]", "a"},
      {u"count($as[1] | $as)", "number 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
  // A variable is handed out shared.
  EXPECT_EQ(Evaluate(u"$as", m_document).Get(), as.Get());
  // The set holds its context, which holds the bindings: break the cycle.
  m_host.Variables().Bind(u"", u"as", nullptr);
}

// A value that is not a node set where a node set is required is an XPath
// error, not a dereference of nothing.
TEST_F(EvalPaths, NonNodeSetsWhereNodeSetsAreRequired) {
  m_host.Variables().Bind(u"", u"s", XpathTest::String(u"str"));
  m_host.Variables().Bind(u"", u"b", XpathTest::Boolean(true));
  m_host.Variables().Bind(u"", u"f", XpathTest::Fragment(u"frag"));
  const char16_t* cases[] = {u"'a'[1]",   u"$s/x",     u"$s//x",  u"1 | x", u"x | $b", u"(1)[1]",
                             u"$f/x",     u"$f | /r",  u"count($s/x)", u"(2 + 3)/x", u"$s[1]/x"};
  for (const char16_t* text : cases) {
    EXPECT_EQ(Eval(text), "error 19") << Core::ToUtf8(text);
  }
  EXPECT_EQ(Message(u"$s/x"), "Expression does not evaluate to a node-set");
}

TEST_F(EvalPaths, ErrorsSurfaceWhenTheSetIsIterated) {
  Core::XInterface<Xpath::CValue> value;
  EXPECT_NO_THROW(value = Evaluate(u"/r/a/undeclared:b", m_document));
  EXPECT_THROW(value->GetNodeSet()->GetCount(), Xpath::CXpathException);
  EXPECT_NO_THROW(value = Evaluate(u"//a[$undefined]", m_document));
  EXPECT_THROW(value->GetNodeSet()->CreateIterator(), Xpath::CXpathException);
  EXPECT_NO_THROW(value = Evaluate(u"$undefined/a", m_document));
  EXPECT_THROW(value->GetNodeSet()->GetFirstNode(), Xpath::CXpathException);
  // a union evaluates its operands at once
  EXPECT_EQ(Eval(u"/r | $undefined"), "error 14");
}

TEST_F(EvalPaths, IteratorsOfOneSetAreIndependent) {
  Core::XInterface<Xpath::CValue> value = Evaluate(u"//b | //c", m_document);
  Xpath::CNodeSet* set = value->GetNodeSet();
  auto first = set->CreateIterator();
  first->Next();
  auto second = set->CreateIterator();
  EXPECT_EQ(set->GetCount(), 4);
  EXPECT_EQ(first->GetPosition(), 2);
  EXPECT_EQ(XpathTest::DescribeNode(first->GetNode().Get()), "c");
  EXPECT_EQ(second->GetPosition(), 1);
  for (int i = 0; i < 5; ++i) first->Next();
  EXPECT_FALSE(first->GetNode());
  EXPECT_EQ(first->GetPosition(), 0);
  first->Next();
  EXPECT_FALSE(first->GetNode());
}

// Expressions nested as deep as the parser allows evaluate within the stack.
TEST_F(EvalPaths, DeepestNestingEvaluates) {
  const int depth = XpathPrivate::CParser::MaxNesting - 2;
  struct Case {
    const char16_t* open;
    const char16_t* middle;
    const char16_t* close;
    const char* expected;
  } cases[] = {
      {u"(", u"1", u")", "number 1"},
      {u"not(", u"1", u")", "boolean true"},
      {u"-", u"1", u"", "number 1"},
      {u"self::node()[", u"true()", u"]", "/"},
      {u"(/r)[", u"1", u"]", "r"},
  };
  for (const auto& c : cases) {
    Core::String text;
    for (int i = 0; i < depth; ++i) text += c.open;
    text += c.middle;
    for (int i = 0; i < depth; ++i) text += c.close;
    EXPECT_EQ(Eval(text), c.expected) << Core::ToUtf8(c.open);
  }
}

// Long predicate chains and long paths are filtered in loops.
TEST_F(EvalPaths, LongPredicateChainsAndPaths) {
  Core::String predicates = u"/r/a";
  Core::String lasts = u"/r/a[1]/*";
  for (int i = 0; i < 5000; ++i) {
    predicates += u"[1]";
    lasts += u"[last()]";
  }
  EXPECT_EQ(Eval(predicates + u"/@id"), "@id");
  EXPECT_EQ(Eval(lasts), "b");
  Core::String filter = u"(//a)";
  for (int i = 0; i < 5000; ++i) filter += u"[true()]";
  EXPECT_EQ(Eval(u"count(" + filter + u")"), "number 2");

  Core::String selves = u"/r";
  Core::String parents = u"/r/a[1]/b[2]/d";
  for (int i = 0; i < 5000; ++i) {
    selves += u"/self::r";
    parents += u"/../d";
  }
  EXPECT_EQ(Eval(selves), "r");
  EXPECT_EQ(Eval(parents), "d");
}

} // namespace

namespace {

// No default namespace in scope, or one undeclared by xmlns="", is no
// namespace node; the xml prefix always is one.
TEST_F(EvalPaths, NoNamespaceNodeForAnAbsentDefaultNamespace) {
  EXPECT_EQ(Eval(u"namespace::*", Node(u"/r/a[1]")), "ns:xml ns:p");
  EXPECT_EQ(Eval(u"count(namespace::node()[name() = ''])", Node(u"/r/a[1]")), "number 0");
  EXPECT_EQ(Eval(u"namespace::*", Node(u"/r")), "ns:xml ns:p");
  Load(u"<r xmlns='urn:d'><s xmlns=''><t xmlns:p='urn:p'/></s></r>");
  EXPECT_EQ(Eval(u"count(/*/namespace::*)"), "number 2");
  EXPECT_EQ(Eval(u"string(/*/namespace::*[name() = ''])"), "string urn:d");
  EXPECT_EQ(Eval(u"/*/*/namespace::*"), "ns:xml");
  EXPECT_EQ(Eval(u"/*/*/*/namespace::node()"), "ns:xml ns:p");
  EXPECT_EQ(Eval(u"/*/*/*/namespace::*[name() = '']"), "");
  EXPECT_EQ(Eval(u"count(//namespace::*)"), "number 5");
}

// A node set used as a boolean stops at its first node when no error can
// surface from the nodes after it; the comparisons a general path spends on
// document order show whether it collected the whole set.
TEST_F(EvalPaths, NodeSetTestedForANodeStopsAtTheFirst) {
  Core::String markup = u"<r>";
  for (int i = 0; i < 2000; ++i) markup += u"<i><j/></i>";
  markup += u"</r>";
  Load(markup);
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"count(/r/i[following-sibling::i])", "number 1999"},
      {u"count(/r/i[preceding-sibling::i])", "number 1999"},
      {u"count(/r/i[../i])", "number 2000"},
      {u"count(/r/i[not(following::i)])", "number 1"},
      {u"count(/r/i[ancestor::r/i/j])", "number 2000"},
      {u"count(/r/i[following-sibling::i | preceding-sibling::i[2]])", "number 2000"},
      {u"count(/r/i[(../i)[j]])", "number 2000"},
      {u"count(/r/i[boolean(../i[count(j) = 1])])", "number 2000"},
      {u"count(/r/i[j/following::i])", "number 1999"},
  };
  for (const auto& c : cases) {
    m_host.DataSet().ResetComparisonCount();
    EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
    EXPECT_LT(m_host.DataSet().GetComparisonCount(), 20000) << Core::ToUtf8(c.text);
  }
  // A set that may fail is counted, so that an error of a later node
  // surfaces; bound variables raise nothing.
  EXPECT_EQ(Eval(u"count(/r/i[following-sibling::i[not(j) or $v]])"), "error 14");
  m_host.Variables().Bind(u"", u"v", XpathTest::Boolean(true));
  m_host.DataSet().ResetComparisonCount();
  EXPECT_EQ(Eval(u"count(/r/i[following-sibling::i[not(j) or $v]])"), "number 1999");
  EXPECT_LT(m_host.DataSet().GetComparisonCount(), 20000);
}

// Where a later node of a set could raise an error, testing the set for a
// node raises it as counting does, though the first node passes.
TEST_F(EvalPaths, ErrorsOfLaterNodesSurfaceWhenASetIsTestedForANode) {
  Load(u"<r><a/><a><b/></a><a/></r>");
  m_host.Variables().Bind(u"", u"s", XpathTest::String(u"x"));
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"boolean(/r/a[not(p:b)])", "error 13"},
      {u"boolean(/r/a[not(b) or $undefined])", "error 14"},
      {u"boolean(/r/a[not(b) or f()])", "error 15"},
      {u"boolean(/r/a[not(b) or count()])", "error 16"},
      {u"boolean(/r/a[not(b) or count(b) = count('b')])", "error 17"},
      {u"boolean(/r/a[not(b) or $s/c])", "error 19"},
      {u"boolean(/r/a[not(b) or ('x')[1]])", "error 19"},
      {u"boolean(/r/a[not(b) or (b | 'x')])", "error 19"},
      {u"boolean(/r/a[not(b)] | /r/a[p:b])", "error 13"},
      {u"not(/r/a[not(b) or $undefined])", "error 14"},
      {u"/r[a[not(b) or $undefined]]", "error 14"},
      {u"boolean(/r/a[not(b)]/following-sibling::a[not(b) or $undefined])", "error 14"},
      {u"boolean((/r/a)[not(b) or $undefined])", "error 14"},
      {u"boolean(/r/a[not(b) or $undefined]) or true()", "error 14"},
      // a general path brings the errors of its later nodes to its first
      {u"string(//a[not(p:b)])", "error 13"},
      {u"name(//a[not(b) or $undefined])", "error 14"},
      {u"name(/r/a[not(b) or $undefined]/..)", "error 14"},
      // no error can arise here
      {u"boolean(/r/a[not(b) or p2:b])", "boolean true"},
      {u"boolean(/r/a[not(b) or count(b) = string-length('b')])", "boolean true"},
      {u"boolean(/r/a[not(b)] | /r/a[p2:b])", "boolean true"},
      {u"name(//a[not(b) or p2:b])", "string a"},
      {u"boolean(/r/a[not(b) or ($s and true())])", "boolean true"},
  };
  m_host.Namespaces().Declare(u"p2", u"urn:p2");
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
  // A variable holding a set that raises when walked.
  m_host.Variables().Bind(u"", u"lazy", Evaluate(u"/r/a[$undefined]", m_document));
  EXPECT_EQ(Eval(u"boolean(/r/a[not(b) or $lazy])"), "error 14");
  m_host.Variables().Bind(u"", u"nodes", Evaluate(u"/r/a[b]", m_document));
  EXPECT_EQ(Eval(u"boolean(/r/a[not(b) or $nodes])"), "boolean true");
  EXPECT_EQ(Eval(u"boolean(/r/a[not(b) or $nodes/c])"), "boolean true");
  // The values hold contexts that hold the bindings.
  m_host.Variables().Bind(u"", u"lazy", nullptr);
  m_host.Variables().Bind(u"", u"nodes", nullptr);
}

} // namespace

namespace {

// sum() reads the nodes of a path in any order, without collecting them:
// each node once, whatever the axes, and the errors of the path stay.
class StreamedSum : public XpathTest::CEvalFixture {
protected:
  StreamedSum() {
    Load(u"<t><g><row a='1' b='x'/><row a='2'/><row a='4'><row a='8'/></row></g>"
         u"<g><row a='16'/><row a='0.5'/><other a='32'/></g></t>");
  }
};

TEST_F(StreamedSum, EachNodeOnce) {
  struct Case {
    const char16_t* context;
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/t/g[2]/other", u"sum(preceding-sibling::row/@a)", "number 16.5"},
      {u"/t/g[1]/row[3]", u"sum(preceding-sibling::row/@a)", "number 3"},
      {u"/t/g[1]/row[3]/row", u"sum(ancestor::*/@a)", "number 4"},
      {u"/t/g[1]/row[1]", u"sum(../row/@a)", "number 7"},
      {u"/t", u"sum(//row/@a)", "number 31.5"},
      // every row reached twice: each counted once
      {u"/t", u"sum(g/row/../row/@a)", "number 23.5"},
      {u"/t", u"sum(.//@a)", "number 63.5"},
      {u"/t", u"sum(//row/../*/@a)", "number 63.5"},
      {u"/t/g[1]/row[3]", u"sum(preceding-sibling::row/@b)", "number NaN"},
      {u"/t/g[1]/row[1]", u"sum(preceding-sibling::row/@a)", "number 0"},
      {u"/t/g[1]/row[3]", u"sum(preceding-sibling::row/@q:a)", "error 13"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Eval(c.text, Node(c.context)), c.expected) << Core::ToUtf8(c.text);
    // the same nodes in document order
    Core::String ordered = u"sum((" + Core::String(c.text).substr(4, Core::String(c.text).size() - 5) + u")[true()])";
    EXPECT_EQ(Eval(ordered, Node(c.context)), c.expected) << Core::ToUtf8(ordered);
  }
}

// count() and sum() test a last attribute step's predicates on each
// attribute where it stands.
TEST_F(StreamedSum, AttributesTestedInPlace) {
  struct Case {
    const char16_t* context;
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/t", u"count(g/row/@a[. > 1])", "number 3"},
      {u"/t", u"sum(g/row/@a[. > 1])", "number 22"},
      {u"/t", u"count(g/*/@a[. = 32])", "number 1"},
      {u"/t", u"count(g/row/@*[. = 'x'])", "number 1"},
      {u"/t/g[1]/row[1]", u"count(@*[. != 'x'])", "number 1"},
      {u"/t/g[1]/row[1]", u"count(@*[position() = 2])", "number 1"},
      {u"/t", u"count(g/row/@a[. > 1][1])", "number 3"},
      {u"/t", u"count(g/row/@a[. > $none])", "error 14"},
      {u"/t", u"count(g/row/@q:a[. > 1])", "error 13"},
      {u"/t", u"count(/)", "number 1"},
      {u"/t", u"sum($none/@a[. > 1])", "error 14"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text, Node(c.context)), c.expected) << Core::ToUtf8(c.text);
}

} // namespace

namespace {

// count() of a path whose walk is collected counts its nodes as the walk
// meets them, keeping none: the namespace nodes that elements declaring
// nothing borrow from their scope are all returned once counted, and the
// same set still iterates its nodes once each.
TEST_F(StreamedSum, CountKeepsNoNodes) {
  Core::String markup = u"<r xmlns:a='urn:a' xmlns:b='urn:b'>";
  for (int i = 0; i < 100; ++i) markup += u"<e><f/></e>";
  markup += u"</r>";
  Load(markup);
  const Dom::CDocumentStore* store = static_cast<const Dom::CDocumentNode*>(m_document.Get())->store;
  Core::XInterface<Xpath::CValue> value = Evaluate(u"//*/namespace::*", m_document);
  Xpath::CNodeSet* nodes = value->GetNodeSet();
  EXPECT_EQ(nodes->GetCount(), 201 * 3);
  EXPECT_EQ(store->GetBorrowedCount(), 0u);
  EXPECT_EQ(nodes->GetCount(), 201 * 3);
  int32_t iterated = 0;
  for (Core::XInterface<Xpath::CIterator> it = nodes->CreateIterator(); it->GetNode(); it->Next()) ++iterated;
  EXPECT_EQ(iterated, 201 * 3);
  EXPECT_EQ(nodes->GetCount(), 201 * 3);
  EXPECT_EQ(Eval(u"count(//*/namespace::*)"), "number 603");
  EXPECT_EQ(Eval(u"count(//*/namespace::q:*)"), "error 13");
}

} // namespace

namespace {

// boolean() and comparisons read a path's nodes as its walk meets them and
// stop at the first node that decides, with nothing collected or put in
// document order (a reverse axis comes nearest first); where a later node
// could raise, the walk goes on so that it raises as before.
class StreamedComparison : public XpathTest::CEvalFixture {};

TEST_F(StreamedComparison, SameAsInDocumentOrder) {
  Load(u"<r><i n='1'><j>1</j></i><i n='2'><j>2</j><j>5</j></i><i n='3'><j>3</j></i></r>");
  const char16_t* paths[] = {
      u"/r/i/j/..",          u"/r/i/j/../j",         u"/r/i[3]/j/preceding::j", u"/r/i[3]/j/ancestor::*",
      u"/r/i/j/../@n",       u"//j/..",              u"/r/i/j/.. | /r/i/j",     u"/r/i/j/../none",
      u"/r/i/j[. != '2' or $undefined]/..",          u"/r/i/j/parent::*[@q:n]",        u"/r/i/j[. != 5 or p:x]/..",
  };
  const char16_t* forms[] = {
      u"{} = '1'",  u"{} = '5'",    u"{} != '1'", u"{} < 2",           u"{} >= 2",          u"{} > 4",
      u"'3' = {}",  u"4 <= {}",     u"{} = 12",   u"{} = true()",      u"boolean({})",      u"not({})",
      u"{} = /r/i[2]/j",            u"{} != /r/i/j",                   u"/r/i/@n < {}",
  };
  m_host.Namespaces().Declare(u"p", u"urn:p");
  for (const char16_t* path : paths) {
    for (const char16_t* form : forms) {
      Core::String streamed = form, ordered = form;
      size_t at = streamed.find(u"{}");
      streamed.replace(at, 2, path);
      ordered.replace(at, 2, u"(" + Core::String(path) + u")[true()]");
      EXPECT_EQ(Eval(streamed), Eval(ordered)) << Core::ToUtf8(streamed);
    }
  }
}

TEST_F(StreamedComparison, StopsAtTheDecidingNode) {
  const int n = 2000;
  Core::String markup = u"<r>";
  for (int i = 0; i < n; ++i) {
    Core::String k = Core::FromUtf8(std::to_string(i));
    markup += u"<i n='" + k + u"'><j>" + k + u"</j></i>";
  }
  Load(markup + u"</r>");
  Core::XInterface<XpathTest::CCountingLibrary> library = new XpathTest::CCountingLibrary();
  m_host.SetFunctionLibrary(library.Get());
  struct Case {
    const char16_t* text;
    const char* expected;
    int tests;  // of j nodes at most
  } cases[] = {
      {u"boolean(/r/i/j[string-length() > 0]/..)", "boolean true", 1},
      {u"not(/r/i/j[string-length() > 0]/..)", "boolean false", 1},
      {u"/r/i/j[string-length() > 0]/.. = '0'", "boolean true", 1},
      {u"'4' = /r/i/j[string-length() > 0]/..", "boolean true", 5},
      {u"/r/i/j[string-length() > 0]/.. != '0'", "boolean true", 2},
      {u"/r/i/j[string-length() > 0]/../@n < 1", "boolean true", 1},
      {u"/r/i/j[string-length() > 0]/.. = true()", "boolean true", 1},
      {u"/r/i/j[string-length() > 0]/.. = 'none'", "boolean false", n},
      {u"/r/i/j[string-length() > 0]/.. = /r/i[5]/j", "boolean true", 5},
      // nearest first
      {u"/r/i[last()]/j/preceding::j[string-length() > 0] = 1998", "boolean true", 1},
      {u"/r/i[last()]/j/preceding::j[string-length() > 0]/.. = 1998", "boolean true", 1},
  };
  for (const auto& c : cases) {
    library->calls.clear();
    m_host.DataSet().ResetComparisonCount();
    EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
    EXPECT_LE(library->calls["string-length"], c.tests) << Core::ToUtf8(c.text);
    // nothing put in document order
    EXPECT_LT(m_host.DataSet().GetComparisonCount(), 100) << Core::ToUtf8(c.text);
  }
  // A later node that raises is still reached.
  EXPECT_EQ(Eval(u"/r/i/j[. != 1500 or $undefined]/.. = '0'"), "error 14");
}

} // namespace

// A set's first node, asked for without an iterator (as string() and
// boolean() ask), is the one its iterator meets first: among few children,
// past many, of every kind of node test, from contexts without children.
TEST_F(EvalPaths, FirstNodeOfAStepIsTheFirstIterated) {
  Core::String markup = u"<r xmlns:p='urn:p'><few>x<!--c--><?pi d?><a/><p:b/><b>1</b><b>2</b></few><late>";
  for (int i = 0; i < 40; ++i) markup += u"<a/>";
  markup += u"<b>late</b><p:b/></late><edge>";
  for (int i = 0; i < 31; ++i) markup += u"<a/>";
  markup += u"<b>edge</b></edge><empty/><text>only</text></r>";
  Load(markup);
  // The first node as the set answers for it, or as its iterator meets it.
  auto first = [this](Core::StringView text, const Dom::XNode& context, bool iterated) -> std::string {
    try {
      Core::XInterface<Xpath::CValue> value = Evaluate(text, context);
      Xpath::CNodeSet* nodes = value->GetNodeSet();
      Dom::XNode node = iterated ? nodes->CreateIterator()->GetNode() : nodes->GetFirstNode();
      return node ? XpathTest::DescribeNode(node.Get()) : "none";
    } catch (const Xpath::CXpathException& e) {
      return "error " + std::to_string(e.GetCode());
    }
  };
  const char16_t* parents[] = {u"/r/few", u"/r/late", u"/r/edge", u"/r/empty", u"/r/text", u"/r/text/text()",
                               u"/r/late/a",  u"/r",      u"/"};
  const char16_t* steps[] = {u"b",         u"child::b", u"q:b",       u"p:b",  u"*",     u"q:*",
                             u"text()",    u"comment()", u"node()",   u"processing-instruction('pi')",
                             u"processing-instruction('no')", u"none", u"b[2]", u"b | a", u"@*"};
  m_host.Namespaces().Declare(u"q", u"urn:p");
  for (const char16_t* parent : parents) {
    Dom::XNode context = Node(parent);
    ASSERT_TRUE(context) << Core::ToUtf8(parent);
    for (const char16_t* step : steps) {
      EXPECT_EQ(first(step, context, false), first(step, context, true))
          << Core::ToUtf8(parent) << " " << Core::ToUtf8(step);
    }
  }
  // Known answers, and the string values read through them.
  EXPECT_EQ(first(u"b", Node(u"/r/late"), false), "b");
  EXPECT_EQ(Eval(u"string(b)", Node(u"/r/late")), "string late");
  EXPECT_EQ(Eval(u"string(b)", Node(u"/r/edge")), "string edge");
  EXPECT_EQ(Eval(u"string(b)", Node(u"/r/few")), "string 1");
  EXPECT_EQ(Eval(u"boolean(q:b)", Node(u"/r/few")), "boolean true");
  EXPECT_EQ(Eval(u"boolean(none)", Node(u"/r/late")), "boolean false");
  EXPECT_EQ(Eval(u"string(b)", Node(u"/r/empty")), "string ");
  // An undeclared prefix raises as iterating raises.
  EXPECT_EQ(first(u"zz:b", Node(u"/r/few"), false), first(u"zz:b", Node(u"/r/few"), true));
  EXPECT_EQ(Eval(u"string(zz:b)", Node(u"/r/few")), Eval(u"string(zz:b[1])", Node(u"/r/few")));
}

// The first node of a whole path, asked alone, is the one its iterator
// meets first: from every axis and kind of node test after a start of many
// nodes (nested ones among them, of two documents, none), after a sibling
// step kept to its nearest node, after a step whose predicates test nodes in
// place or count positions.
TEST_F(EvalPaths, FirstNodeOfAPathIsTheFirstIterated) {
  Load(u"<r xmlns:p='urn:p'>"
       u"<s id='s1'><e v='1'/><x k='x'/><e v='2'><e v='21'/>t<!--c--></e><p:e v='3'/><e/>text<e v='5' k='x'/></s>"
       u"<s id='s2'><s id='s3'><e v='6'/><x k='y'/></s><e v='7' k='x'><x k='x'/></e></s>"
       u"<t/></r>");
  Dom::XNode other = m_trees.Build(u"<o><s id='o1'><e v='o'/></s></o>");
  m_host.Namespaces().Declare(u"q", u"urn:p");
  auto bind = [this](const char16_t* name, std::vector<Dom::XNode> nodes) {
    m_host.Variables().Bind(u"", name, m_host.MakeNodeSetValue(nodes));
  };
  std::vector<Dom::XNode> all = XpathTest::ElementsNamed(m_document);
  std::vector<Dom::XNode> sets = XpathTest::ElementsNamed(m_document, u"s");
  bind(u"all", all);
  bind(u"s", sets);
  bind(u"nested", {sets[1], sets[2]});  // s2 and s3 inside it
  bind(u"e", XpathTest::ElementsNamed(m_document, u"e"));
  bind(u"two", {sets[2], XpathTest::ElementsNamed(other, u"s")[0]});
  bind(u"none", {});
  // A node's identity, as its iterator or the set's first node gives it.
  auto first = [this](Core::StringView text, const Dom::XNode& context, bool iterated) -> std::string {
    try {
      Core::XInterface<Xpath::CValue> value = Evaluate(text, context);
      Xpath::CNodeSet* nodes = value->GetNodeSet();
      Dom::XNode node = iterated ? nodes->CreateIterator()->GetNode() : nodes->GetFirstNode();
      if (!node) return "none";
      std::string out = XpathTest::DescribeNode(node.Get());
      if (node->GetNodeType() == Dom::NAMESPACE_NODE) return out;
      Core::String v;
      node->AppendStringValue(v);
      return out + "=" + Core::ToUtf8(v) + "#" + std::to_string(reinterpret_cast<uintptr_t>(node.Get()));
    } catch (const Xpath::CXpathException& e) {
      return "error " + std::to_string(e.GetCode());
    }
  };
  const char16_t* starts[] = {u"$all", u"$s", u"$nested", u"$e", u"$two", u"$none", u"$s[2]", u"($s | $e)"};
  const char16_t* rests[] = {
      u"e", u"e/@v", u"*", u"q:e/@v", u"node()", u"text()", u"comment()", u"@*", u"@k", u"e[@k = 'x']",
      u"*[@k = 'x']/@k", u"e[2]", u"e[last()]/@v", u"e/e", u"e/x", u"self::s/e", u".//x", u"descendant::e/@v",
      u"descendant-or-self::*[@k]", u"following-sibling::*", u"following-sibling::e[1]/@v",
      u"preceding-sibling::*[1]", u"preceding-sibling::e[1]/@v", u"..", u"ancestor::*/@id", u"following::x",
      u"preceding::e[1]", u"namespace::*", u"e/following-sibling::*[1]", u"e/preceding-sibling::*", u"*/*[1]",
      u"*[@k = 'x'][1]"};
  for (const char16_t* start : starts) {
    for (const char16_t* rest : rests) {
      Core::String text = Core::String(start) + u"/" + rest;
      EXPECT_EQ(first(text, m_document, false), first(text, m_document, true)) << Core::ToUtf8(text);
    }
  }
  // Paths from a context node: nearest siblings, children in place, steps
  // up and across, from nodes at the edges and without children.
  const char16_t* contexts[] = {u"/r/s[1]/e[1]", u"/r/s[1]/e[2]", u"/r/s[1]/e[last()]", u"/r/s[1]/x",
                                u"/r/s[2]", u"/r/s[1]/e[2]/text()", u"/r/s[1]/@id", u"/r/t", u"/r", u"/"};
  const char16_t* paths[] = {
      u"preceding-sibling::e[1]/@v", u"following-sibling::e[1]/@v", u"preceding-sibling::*[1]/@k",
      u"following-sibling::node()[1]", u"preceding-sibling::e[2]/@v", u"following-sibling::e[@k]/@v",
      u"preceding-sibling::e/@v", u"following-sibling::q:e[1]", u"preceding-sibling::text()[1]",
      u"following-sibling::comment()[1]", u"s/e/@v", u"s/s/e", u"*/e[@k = 'x']/@v", u"*/*/x/@k", u"s/*[2]",
      u"../e[1]/@v", u"ancestor::s/e/@v", u"//e/@v", u"/r//x/@k", u"preceding::e[1]/@v", u"following::*/@v",
      u"e/node()", u"*/@*", u"descendant::e[e]/e/@v", u"ancestor-or-self::*/@id"};
  for (const char16_t* path : contexts) {
    Dom::XNode context = Node(path);
    ASSERT_TRUE(context) << Core::ToUtf8(path);
    for (const char16_t* text : paths) {
      EXPECT_EQ(first(text, context, false), first(text, context, true))
          << Core::ToUtf8(path) << " " << Core::ToUtf8(text);
    }
  }
  // Errors raise as the walk raises them: of the start, of a step after it,
  // of a node past the first.
  m_host.Variables().Bind(u"", u"text", XpathTest::String(u"s"));
  for (const char16_t* text : {u"$text/e", u"$undefined/e", u"$s/zz:e", u"$s/e[zz:f()]", u"$s/e[$text/x]",
                               u"$e[last()]/preceding-sibling::*[1]/@v", u"$s/e[. = $s/zz:x]"}) {
    EXPECT_EQ(first(text, m_document, false), first(text, m_document, true)) << Core::ToUtf8(text);
  }
  // Known answers: a later start node's child can come first.
  EXPECT_EQ(Eval(u"string($nested/e/@v)"), "string 6");
  EXPECT_EQ(Eval(u"string($nested//x/@k)"), "string y");
  EXPECT_EQ(Eval(u"string(preceding-sibling::e[1]/@v)", Node(u"/r/s[1]/e[last()]")), "string ");
  EXPECT_EQ(Eval(u"string(preceding-sibling::e[@v][1]/@v)", Node(u"/r/s[1]/e[last()]")), "string 2");
  EXPECT_EQ(Eval(u"string(following-sibling::e[1]/@v)", Node(u"/r/s[1]/x")), "string 2");
  // The documents go before the host's variables.
  for (const char16_t* name : {u"all", u"s", u"nested", u"e", u"two"}) bind(name, {});
}

// A start of many nodes is read only as far as its first node that leads
// anywhere: the later ones cannot lead to an earlier node.
TEST_F(EvalPaths, FirstNodeOfAPathReadsItsStartOnlyAsFarAsNeeded) {
  struct CQuietList final : XpathTest::CListNodeSet {
    using CListNodeSet::CListNodeSet;
    bool MayRaise() override { return false; }
  };
  Core::String markup = u"<r>";
  for (int i = 0; i < 50; ++i) {
    std::string n = std::to_string(i);
    markup += u"<s><e v='" + Core::String(n.begin(), n.end()) + u"'/></s>";
  }
  Load(markup + u"</r>");
  Core::XInterface<CQuietList> list = new CQuietList(XpathTest::ElementsNamed(m_document, u"s"));
  m_host.Variables().Bind(u"", u"list", Core::Make<Xpath::CNodeSetValue>(list.Get()));
  EXPECT_EQ(Eval(u"string($list/e/@v)"), "string 0");
  EXPECT_LE(list->nodeReads, 2);
  list->nodeReads = 0;
  EXPECT_EQ(Eval(u"string($list/e[@v = '7']/@v)"), "string 7");
  EXPECT_LE(list->nodeReads, 9);
  m_host.Variables().Bind(u"", u"list", m_host.MakeNodeSetValue({}));
}
