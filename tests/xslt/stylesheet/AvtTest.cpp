/*
 * Tests attribute value templates: how CompileAvt splits an attribute's text into literal and
 * expression parts, what the compiled template evaluates to, which static error codes bad braces
 * and bad expressions give, and how a 2.0 stylesheet defers a bad expression to evaluation time.
 * Evaluate parses a small document and chains two contexts, a root holding only the core function
 * library and a child whose node is the document element, so "{.}" reads "text" and "{@a}" reads
 * "A".
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/CompilerFixture.h"
#include "xpath/Context.h"
#include "xpath/Function.h"
#include "xpath/XpathException.h"
#include "xslt/stylesheet/Avt.h"

namespace {

using namespace CompilerTest;
using Core::String;
using Core::XInterface;

// Evaluates over the element <e a='A'>text</e> of a small document.
String Evaluate(const Xslt::CAvt& avt, KeltoTest::CTreeFixture& trees) {
  Dom::XNode doc = trees.Build(u"<e a='A'>text</e>");
  XInterface<Xpath::CFunctionLibrary> functions = new Xpath::CCoreFunctionLibrary;
  // The root context carries only the function library; every other argument is null.
  XInterface<Xpath::CContext> root = new Xpath::CContext(nullptr, nullptr, functions.Get(), nullptr, nullptr, nullptr);
  XInterface<Xpath::CContext> context = new Xpath::CContext(root.Get(), doc->GetDocumentElement());
  return avt.Evaluate(context.Get());
}

TEST(Avt, PartsAndValues) {
  struct Case {
    const char16_t* text;
    const char* parts;  // L literal, E expression
    const char* value;
  } cases[] = {
      {u"abc", "L", "abc"},
      {u"", "", ""},
      {u"x{1+1}y", "LEL", "x2y"},
      {u"{@a}", "E", "A"},
      {u"{@a}{.}", "EE", "Atext"},
      // A closing brace inside a quoted XPath literal is text.
      {u"{concat('}', \"'{\")}", "E", "}'{"},
      // Doubled braces are single literal braces, as XSLT 1.0 has them.
      {u"{{a}}", "L", "{a}"},
      {u"x{{{@a}}}y", "LEL", "x{A}y"},
      {u"}}{{", "L", "}{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CStylesheetFixture f;
    Dom::XNode doc = f.Load(Stylesheet(u""));
    XInterface<Xslt::CAvt> avt = CompileAvt(*f.RootContext(doc), c.text);
    // The parts are only visible on the private type, so the cast must succeed for the checks
    // below to run.
    auto* parsed = dynamic_cast<XsltPrivate::CPrivateAvt*>(avt.Get());
    ASSERT_TRUE(parsed);
    std::string parts;
    for (int32_t i = 0; i < parsed->GetPartCount(); ++i) {
      bool expression = parsed->GetExpressionPart(i) != nullptr;
      parts += expression ? 'E' : 'L';
      // A part is either an expression or a non-empty literal, never both; so "x{{{@a}}}y" is
      // literal "x{", the expression @a, then literal "}}" read as "}y", giving "LEL".
      EXPECT_EQ(expression, parsed->GetLiteralPart(i).empty());
    }
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(Utf8(Evaluate(*avt, f.trees)), c.value);
  }
}

TEST(Avt, SyntaxErrors) {
  struct Case {
    const char16_t* text;
    int32_t code;
  } cases[] = {
      {u"a{b", 8}, {u"{'}'", 8}, {u"{", 8}, {u"x{1+}y", 7}, {u"{}", 7},
      // A "}" outside an expression is doubled.
      {u"a}b", 8}, {u"}", 8}, {u"{1}}", 8}, {u"{{'all'}{'done'}}", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    CStylesheetFixture f;
    // The context comes from the literal result element out, so each error names that element.
    Dom::XNode doc = f.Load(Stylesheet(u"<xsl:template><out a='.'/></xsl:template>"));
    XInterface<XsltPrivate::CStaticContext> context = f.ContextOf(doc, u"out");
    CError e = f.Catch([&] { CompileAvt(*context, c.text); });
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(Utf8(e.nodeName), "out");
    // The whole attribute text for 8; the expression text for 7.
    if (c.code == 8) {
      EXPECT_EQ(Utf8(e.arg1), Utf8(c.text));
    }
  }
}

TEST(Avt, ForwardsCompatibleModeDefersBadExpressions) {
  CStylesheetFixture f;
  // Version 2.0 puts the stylesheet in forwards-compatible mode.
  Dom::XNode doc = f.Load(Stylesheet(u"", u"", u"2.0"));
  XInterface<Xslt::CAvt> avt = CompileAvt(*f.RootContext(doc), u"x{1 +}");
  // Two rounds show that the kept XPath error (code 12) is raised again at every evaluation, not
  // just the first.
  for (int round = 0; round < 2; ++round) {
    try {
      Evaluate(*avt, f.trees);
      ADD_FAILURE() << "no error";
    } catch (const Xpath::CXpathException& e) {
      EXPECT_EQ(e.GetCode(), 12);
    }
  }
  // The unclosed brace is no expression syntax error: it stays static.
  EXPECT_EQ(f.Catch([&] { CompileAvt(*f.RootContext(doc), u"x{1"); }).code, 8);
}

} // namespace
