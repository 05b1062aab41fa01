/*
 * Tests how CompileExpressionAttribute and CompilePatternAttribute treat an attribute of a
 * stylesheet element. In a 1.0 stylesheet an XPath syntax error is static error 7, carrying the
 * expression text and the XPath error's message and naming the element. In a 2.0 stylesheet the
 * same select compiles to an expression that throws on each evaluation. Absent attributes give the
 * default text, nothing, or error 5 when required.
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/CompilerFixture.h"
#include "xpath/XpathException.h"
#include "xslt/stylesheet/CompiledExpression.h"

namespace {

using namespace CompilerTest;
using Core::XInterface;

TEST(CompiledExpression, SyntaxErrorsAreStaticOrDeferred) {
  CStylesheetFixture f;
  Dom::XNode strict = f.Load(Stylesheet(u"<xsl:template><xsl:value-of select='1 +'/></xsl:template>"));
  CError e = f.Catch([&] { CompileExpressionAttribute(*f.ContextOf(strict, u"xsl:value-of"), u"select"); });
  EXPECT_EQ(e.code, 7);
  EXPECT_EQ(Utf8(e.arg1), "1 +");
  // The second argument is the message of the XPath error with code 12, the same code the deferred
  // expression later throws.
  EXPECT_EQ(Utf8(e.arg2), Utf8(Xpath::CXpathException(12).GetMessage()));
  EXPECT_EQ(Utf8(e.nodeName), "xsl:value-of");

  // In forwards-compatible mode the same select compiles and fails each
  // time it is evaluated, with the kept error.
  Dom::XNode lax = f.Load(Stylesheet(u"<xsl:template><xsl:value-of select='1 +'/></xsl:template>", u"", u"2.0"));
  XInterface<Xpath::CExpr> expr = CompileExpressionAttribute(*f.ContextOf(lax, u"xsl:value-of"), u"select");
  ASSERT_TRUE(expr);
  for (int round = 0; round < 2; ++round) {
    try {
      expr->Evaluate(nullptr);
      ADD_FAILURE() << "no error";
    } catch (const Xpath::CXpathException& error) {
      EXPECT_EQ(error.GetCode(), 12);
    }
  }
  // Absent attributes: the default text, else nothing; required: error 5.
  XInterface<XsltPrivate::CStaticContext> context = f.ContextOf(strict, u"xsl:template");
  EXPECT_TRUE(CompileExpressionAttribute(*context, u"select", u"node()"));
  EXPECT_FALSE(CompileExpressionAttribute(*context, u"select"));
  EXPECT_FALSE(CompilePatternAttribute(*context, u"match"));
  // The fourth argument marks the attribute as required, which turns absence into
  // missing-attribute error 5.
  EXPECT_EQ(f.Catch([&] { CompilePatternAttribute(*context, u"match", nullptr, true); }).code, 5);
}

} // namespace
