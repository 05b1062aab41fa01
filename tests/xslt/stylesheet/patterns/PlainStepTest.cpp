// Steps read from the tree alone: which expressions and pattern
// alternatives are one plain step, and which node tests need no context.
#include <gtest/gtest.h>

#include <string>

#include "core/String.h"
#include "xpath/Parser.h"
#include "xpath/Shape.h"
#include "xslt/plan/DirectSelect.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/patterns/PatternParser.h"
#include "xslt/stylesheet/patterns/PlainStep.h"
#include "xslt/stylesheet/patterns/StepPattern.h"

namespace {

Core::XInterface<Xpath::CExpr> ParseExpr(const char16_t* text) {
  Core::XInterface<Xpath::CExpr> expr;
  Xpath::CParser().Parse(expr, text);
  return expr;
}

TEST(PlainStep, ExpressionsOfOnePlainStep) {
  const struct {
    const char16_t* text;
    bool plain;
  } cases[] = {
      {u"a", true},         {u"@a", true},     {u"text()", true},         {u"following-sibling::a", true},
      {u"a[1]", false},     {u"a/b", false},   {u"/a", false},            {u"$v/a", false},
      {u"a | b", false},    {u"name()", false}, {u".", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Xpath::PlainStep(ParseExpr(c.text).Get()) != nullptr, c.plain) << Core::ToUtf8(c.text);
}

// Selects read from the tree by the run itself. A lone child step by name
// is left to the expression, which reads a large parent's children of that
// name from the document's index instead of passing every child.
TEST(PlainStep, SelectsReadFromTheTree) {
  const struct {
    const char16_t* text;
    bool direct;
  } cases[] = {
      {u"node()", true},      {u"*", true},        {u"text()", true},    {u"@*", true},
      {u"@id", true},         {u"@*|node()", true}, {u"*|text()", true},  {u"a|b", true},
      {u"a", false},          {u"child::row", false}, {u"a[1]", false},   {u"p:a", false},
      {u"following-sibling::a", false}, {u"@a|@b", false},
  };
  for (const auto& c : cases) {
    Xpath::CParser parser;
    Core::XInterface<Xpath::CExpr> expr;
    try {
      parser.Parse(expr, c.text);
    } catch (...) {
      ADD_FAILURE() << Core::ToUtf8(c.text);
      continue;
    }
    EXPECT_EQ(XsltPrivate::CDirectSelect::Of(expr.Get()) != nullptr, c.direct) << Core::ToUtf8(c.text);
  }
}

TEST(PlainStep, AlternativesOfOnePlainStep) {
  const struct {
    const char16_t* text;
    bool plain;
  } cases[] = {
      {u"a", true}, {u"@*", true}, {u"node()", true}, {u"a[1]", false}, {u"b/a", false}, {u"/a", false},
      {u"//a", false}, {u"id('x')", false},
  };
  for (const auto& c : cases) {
    Core::XInterface<XsltPrivate::CPattern> pattern;
    XsltPrivate::CPatternParser().Parse(pattern, c.text);
    ASSERT_EQ(pattern->GetCount(), 1) << Core::ToUtf8(c.text);
    EXPECT_EQ(XsltPrivate::PlainStep(*pattern->GetAt(0)) != nullptr, c.plain) << Core::ToUtf8(c.text);
  }
}

// Only a prefix needs the context (to be resolved); a processing
// instruction's target is read from the node like a kind.
TEST(PlainStep, TestsThatNeedNoContext) {
  const struct {
    const char16_t* text;
    bool free;
  } cases[] = {
      {u"a", true},
      {u"*", true},
      {u"text()", true},
      {u"node()", true},
      {u"comment()", true},
      {u"processing-instruction()", true},
      {u"processing-instruction('x')", true},
      {u"p:a", false},
      {u"p:*", false},
  };
  for (const auto& c : cases) {
    Core::XInterface<Xpath::CExpr> expr = ParseExpr(c.text);
    const Xpath::CStepExpr* step = Xpath::PlainStep(expr.Get());
    ASSERT_NE(step, nullptr) << Core::ToUtf8(c.text);
    EXPECT_EQ(XsltPrivate::NeedsNoContext(step->GetNodeTest().Get()), c.free) << Core::ToUtf8(c.text);
  }
  // A pattern's names are resolved when the stylesheet is compiled.
  Core::XInterface<Xpath::CNodeTest> resolved[] = {new XsltPrivate::CExpandedNameTest(u"urn:p", u"a"),
                                                   new XsltPrivate::CExpandedNameTest(u"urn:p")};
  for (const auto& test : resolved) EXPECT_TRUE(XsltPrivate::NeedsNoContext(test.Get()));
}

} // namespace
