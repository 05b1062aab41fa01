// A name test readied for the nodes of one document passes the nodes the
// test itself passes: an element or attribute name, unprefixed or with its
// prefix resolved in the namespace context, is compared as the document's
// name records past the first few nodes; every other test, and a tree still
// being built, is asked as usual.
#include <gtest/gtest.h>

#include "xpath/NodeTest.h"
#include "xpath/support/EvalFixture.h"

namespace {

using Core::XInterface;
using XpathTest::CEvalFixture;

class NameMatch : public CEvalFixture {
protected:
  NameMatch() { m_host.Namespaces().Declare(u"p", u"urn:p"); }

  // Every node of document, in document order, attributes after their
  // element.
  static void Nodes(const Dom::CNode* node, std::vector<const Dom::CNode*>& out) {
    out.push_back(node);
    for (int32_t i = 0; i < node->AttributeCount(); ++i) out.push_back(node->AttributeAt(i));
    for (const Dom::CNode* child = node->FirstChild(); child; child = child->NextSibling()) Nodes(child, out);
  }

  // The test of the step of path ("child::a", "attribute::b", ...).
  static XInterface<Xpath::CNodeTest> TestOf(Core::StringView text) {
    XInterface<Xpath::CExpr> expr = XpathTest::Compile(text);
    auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr.Get());
    return path && path->GetSteps().size() == 1 ? path->GetSteps()[0]->GetNodeTest() : nullptr;
  }

  // Whether the readied test passes exactly the nodes the test passes, over
  // each document in turn (readied again for each), and whether it was
  // resolved to a record for them.
  void ExpectSameNodes(Core::StringView path, const std::vector<Dom::XNode>& documents, bool resolved) {
    XInterface<Xpath::CNodeTest> test = TestOf(path);
    ASSERT_TRUE(test) << Core::ToUtf8(path);
    XInterface<Xpath::CContext> context = m_host.MakeContext(m_document);
    XpathPrivate::CNameMatch match(test.Get());
    int passed = 0;
    for (int round = 0; round < 2; ++round) {
      for (const Dom::XNode& document : documents) {
        std::vector<const Dom::CNode*> nodes;
        Nodes(document.Get(), nodes);
        for (const Dom::CNode* node : nodes) {
          match.Ready(node);
          bool expected = test->Match(context.Get(), node);
          EXPECT_EQ(match.Match(context.Get(), node), expected)
              << Core::ToUtf8(path) << " " << XpathTest::DescribeNode(node);
          passed += expected;
        }
        // Resolved past the first few nodes of each document.
        EXPECT_EQ(match.IsResolved(), resolved) << Core::ToUtf8(path);
      }
    }
    bool absent = Core::StringView(path).find(u"none") != Core::StringView::npos;
    EXPECT_EQ(passed > 0, !absent) << Core::ToUtf8(path);
  }
};

TEST_F(NameMatch, SameNodesAsTheTest) {
  Load(u"<r xmlns:p='urn:p' a='1' p:a='2'><a a='3'>a<p:a/><q:a xmlns:q='urn:p' b='4'/>"
       u"<a xmlns='urn:d'/><b/><?a x?><!--a--></a><a/></r>");
  Dom::XNode other = m_trees.Build(u"<a><b a='5'/><a xmlns:p='urn:p' p:a='6'><c/><c/><c/></a><c/><b/><a/></a>");
  std::vector<Dom::XNode> documents{m_document, other};
  const struct {
    const char16_t* path;
    bool resolved;
  } cases[] = {
      {u"child::a", true},          {u"child::b", true},          {u"attribute::a", true},
      {u"attribute::b", true},      {u"child::none", true},       {u"attribute::none", true},
      {u"child::p:a", true},        {u"attribute::p:a", true},    {u"child::p:none", true},
      {u"attribute::p:none", true}, {u"child::*", false},
      {u"child::p:*", false},       {u"child::text()", false},    {u"child::node()", false},
      {u"child::processing-instruction('a')", false},
  };
  for (const auto& c : cases) ExpectSameNodes(c.path, documents, c.resolved);
}

// One readied prefixed test serves contexts that bind its prefix to other
// URIs, or not at all: it passes what the test passes in each, and raises
// where the test raises.
TEST_F(NameMatch, PrefixFollowsTheNamespaceContext) {
  Load(u"<r xmlns:p='urn:p' xmlns:d='urn:d'><p:a/><d:a/><a xmlns='urn:d'/><a xmlns='urn:p'/><x:a xmlns:x='urn:p'/>"
       u"<b/><p:b/><a/><d:a/><p:a/><c/><c/><c/><c/><c/><c/><c/><c/><c/><p:a/><a xmlns='urn:d'/></r>");
  XpathTest::CTestHost toD, undeclared;
  toD.Namespaces().Declare(u"p", u"urn:d");
  XInterface<Xpath::CContext> contexts[] = {m_host.MakeContext(m_document), toD.MakeContext(m_document),
                                            undeclared.MakeContext(m_document)};
  XInterface<Xpath::CNodeTest> test = TestOf(u"child::p:a");
  XpathPrivate::CNameMatch match(test.Get());
  std::vector<const Dom::CNode*> nodes;
  Nodes(m_document.Get(), nodes);
  auto outcome = [](auto&& match) {
    try {
      return match() ? "true" : "false";
    } catch (const Xpath::CXpathException& e) {
      return e.GetCode() == Xpath::CXpathException::PrefixNotFound ? "error 13" : "other error";
    }
  };
  int passed[2] = {0, 0};
  // Each context for a run of nodes, then node by node in turn.
  for (size_t run : {nodes.size(), size_t(1)}) {
    for (size_t first = 0; first < nodes.size(); first += run) {
      for (size_t i = 0; i < std::size(contexts); ++i) {
        Xpath::CContext* context = contexts[(first / run + i) % std::size(contexts)].Get();
        for (size_t j = first; j < std::min(first + run, nodes.size()); ++j) {
          match.Ready(nodes[j]);
          std::string expected = outcome([&] { return test->Match(context, nodes[j]); });
          EXPECT_EQ(outcome([&] { return match.Match(context, nodes[j]); }), expected)
              << j << " " << XpathTest::DescribeNode(nodes[j]);
          if (context != contexts[2].Get()) passed[context == contexts[1].Get()] += expected == "true";
        }
      }
    }
  }
  match.Match(contexts[2].Get(), nodes[1]);
  EXPECT_FALSE(match.IsResolved());
  match.Match(contexts[0].Get(), nodes[1]);
  EXPECT_TRUE(match.IsResolved());
  // three p:a, a in urn:p and x:a in each pass; two d:a and two a in urn:d
  EXPECT_EQ(passed[0], 2 * 5);
  EXPECT_EQ(passed[1], 2 * 4);
}

// A tree its builder has not ended may still gain names: its nodes are
// asked of the test until it is complete.
TEST_F(NameMatch, TreeBeingBuiltIsAskedAsUsual) {
  Dom::XNode document;
  XInterface<Sxp::IDocumentHandler> builder = m_trees.NewBuilder(document);
  builder->StartDocument();
  builder->StartElement(u"r");
  builder->StartElement(u"b");
  builder->EndElement();
  XInterface<Xpath::CNodeTest> test = TestOf(u"child::a");
  XInterface<Xpath::CContext> context = m_host.MakeContext(document);
  XpathPrivate::CNameMatch match(test.Get());
  match.Ready(document.Get());
  for (int i = 0; i < 2 * XpathPrivate::CNameMatch::kTestsBeforeResolving; ++i) {
    match.Match(context.Get(), document.Get());
  }
  EXPECT_FALSE(match.IsResolved());
  builder->StartElement(u"a");
  builder->EndElement();
  builder->EndElement();
  builder->EndDocument();
  const Dom::CNode* a = document->FirstChild()->FirstChild()->NextSibling();
  match.Ready(a);
  for (int i = 0; i < XpathPrivate::CNameMatch::kTestsBeforeResolving; ++i) {
    EXPECT_TRUE(match.Match(context.Get(), a));
  }
  EXPECT_TRUE(match.IsResolved());
  EXPECT_TRUE(match.Match(context.Get(), a));
  EXPECT_FALSE(match.Match(context.Get(), document->FirstChild()->FirstChild()));
  // Walks of many children by name give what the test gives.
  EXPECT_EQ(XpathTest::DescribeValue(*XpathTest::Compile(u"r/a")->Evaluate(context.Get())), "a");
}

} // namespace
