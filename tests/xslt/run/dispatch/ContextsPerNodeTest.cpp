// The contexts a run makes do not grow with the number of nodes it walks:
// template bodies, for-each bodies, called templates, the lists of nodes
// read from the tree and the built-in rules reuse the ones made before.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TreeFixture.h"
#include "tests/xslt/support/StylesheetFixture.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/output/StringOutputHandler.h"

namespace {

using namespace StylesheetTest;

// Records of a table, each with two fields and a nested list.
std::u16string Table(int32_t rows) {
  std::u16string markup = u"<table>";
  for (int32_t i = 0; i < rows; ++i)
    markup += u"<row id='" + std::u16string(1, char16_t(u'a' + i % 26)) + u"'><a>x</a><b>y</b><list><i>1</i><i>2</i></list></row>";
  return markup + u"</table>";
}

struct CRun {
  int64_t made;
  Core::String text;
  int64_t keptLinksSeen = 0;
  int64_t xpathMade = 0;
};

CRun RunOn(const std::string& body, const std::u16string& markup) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"s.xsl", Stylesheet(body)}});
  EXPECT_TRUE(result.compiled) << Core::ToUtf8(result.message);
  if (!result.compiled) return {0, {}};
  KeltoTest::CTreeFixture trees;
  Dom::XNode source = trees.Build(markup);
  auto output = Core::Make<XsltPrivate::CStringOutputHandler>();
  const int64_t before = XsltPrivate::CContext::MadeOnThisThread();
  const int64_t linksBefore = XsltPrivate::CContext::KeptLinksSeenOnThisThread();
  const int64_t xpathBefore = XsltPrivate::CContext::XpathContextsMadeOnThisThread();
  result.compiled->Run(u"", nullptr, source, output.Get(), nullptr);
  return {XsltPrivate::CContext::MadeOnThisThread() - before, output->GetText(),
          XsltPrivate::CContext::KeptLinksSeenOnThisThread() - linksBefore,
          XsltPrivate::CContext::XpathContextsMadeOnThisThread() - xpathBefore};
}

CRun RunWalk(const std::string& body, int32_t rows) { return RunOn(body, Table(rows)); }

TEST(ContextsPerNode, AWalkMakesAsManyContextsForManyNodesAsForFew) {
  const std::string bodies[] = {
      // A template instantiated for each row of one list.
      "<xsl:template match='/'><xsl:apply-templates select='table/row'/></xsl:template>"
      "<xsl:template match='row'><r><xsl:value-of select='concat(a, b)'/></r></xsl:template>",
      // A for-each body per row, calling a named template with a parameter.
      "<xsl:template match='/'><xsl:for-each select='table/row'><xsl:call-template name='n'>"
      "<xsl:with-param name='p' select='string(a)'/></xsl:call-template></xsl:for-each></xsl:template>"
      "<xsl:template name='n'><xsl:param name='p'/><xsl:value-of select='concat(., $p)'/></xsl:template>",
      // Templates for every element, each applying templates to the nodes
      // it holds, and a for-each per row: lists read from the tree.
      "<xsl:template match='*'><e><xsl:apply-templates select='@*|node()'/></e></xsl:template>"
      "<xsl:template match='row'><xsl:for-each select='a|b'><xsl:copy/></xsl:for-each>"
      "<xsl:apply-templates select='*|text()'/></xsl:template>",
      // The same with the children by default and one step.
      "<xsl:template match='*'><e><xsl:apply-templates/></e></xsl:template>"
      "<xsl:template match='list'><xsl:for-each select='*'><xsl:value-of select='.'/></xsl:for-each></xsl:template>",
      // Built-in rules down to a rule deep in the tree.
      "<xsl:template match='i'>[<xsl:value-of select='.'/>]</xsl:template>",
      // A variable of a string in the body of a for-each.
      "<xsl:template match='/'><xsl:for-each select='//a'><xsl:variable name='w' select='string(.)'/>"
      "<xsl:value-of select='$w'/></xsl:for-each></xsl:template>",
      // A recursion through a choice, with accumulating parameters, per row.
      "<xsl:template match='/'><xsl:for-each select='table/row'><xsl:call-template name='down'>"
      "<xsl:with-param name='n' select='6'/></xsl:call-template></xsl:for-each></xsl:template>"
      "<xsl:template name='down'><xsl:param name='n'/><xsl:param name='acc' select='0'/><xsl:choose>"
      "<xsl:when test='$n &gt; 0'><xsl:call-template name='down'><xsl:with-param name='n' select='$n - 1'/>"
      "<xsl:with-param name='acc' select='$acc + $n'/></xsl:call-template></xsl:when>"
      "<xsl:otherwise><xsl:value-of select='$acc'/></xsl:otherwise></xsl:choose></xsl:template>",
  };
  for (const std::string& body : bodies) {
    CRun few = RunWalk(body, 20);
    CRun many = RunWalk(body, 200);
    EXPECT_EQ(few.made, many.made) << body;
    EXPECT_GT(many.text.size(), few.text.size()) << body;
  }
}

// The expressions a template evaluates for each node (attribute value
// templates, values, tests, conversions) make their XPath contexts once for
// the walk, not once per node; values that keep theirs are covered below.
TEST(ContextsPerNode, ExpressionsOfAWalkReuseTheirXpathContexts) {
  const std::string bodies[] = {
      "<xsl:template match='/'><xsl:apply-templates select='table/row'/></xsl:template>"
      "<xsl:template match='row'><r p='{position()}' a='{a}' n='{following-sibling::row[1]/@id}'"
      " l='{preceding-sibling::row[1]/list/i[2]}'><xsl:value-of select='@id'/></r></xsl:template>",
      "<xsl:template match='/'><xsl:for-each select='table/row'><xsl:if test='a = \"x\"'>"
      "<xsl:value-of select='concat(@id, count(list/i))'/></xsl:if>"
      "<xsl:value-of select='list/i[1]'/></xsl:for-each></xsl:template>",
  };
  for (const std::string& body : bodies) {
    CRun few = RunWalk(body, 20);
    CRun many = RunWalk(body, 200);
    EXPECT_EQ(few.xpathMade, many.xpathMade) << body;
    EXPECT_GT(many.text.size(), few.text.size()) << body;
  }
}

// A recursion evaluates its expressions at every level, in contexts that
// stay until it unwinds: the XPath contexts given back serve the next level
// rather than staying one or more per level.
TEST(ContextsPerNode, ARecursionReusesXpathContextsAcrossItsLevels) {
  const std::string body =
      "<xsl:template match='/'><xsl:call-template name='down'><xsl:with-param name='n' select='number(table/@n)'/>"
      "</xsl:call-template></xsl:template>"
      "<xsl:template name='down'><xsl:param name='n'/><xsl:if test='$n &gt; 0'><l d='{$n}'>"
      "<xsl:value-of select='$n mod 7'/></l><xsl:call-template name='down'>"
      "<xsl:with-param name='n' select='$n - 1'/></xsl:call-template></xsl:if></xsl:template>";
  CRun shallow = RunOn(body, u"<table n='20'/>");
  CRun deep = RunOn(body, u"<table n='400'/>");
  EXPECT_EQ(shallow.xpathMade, deep.xpathMade);
  EXPECT_GT(deep.text.size(), shallow.text.size());
}

// Each level of a recursion through a choice holds one context, the called
// template's body: a lone instruction that binds nothing runs in the context
// of its list, a branch that binds nothing in the choice's, and the selected
// values of a call are worked out in the call's.
TEST(ContextsPerNode, ALevelOfARecursionHoldsOneContext) {
  const std::string body =
      "<xsl:template match='/'><xsl:call-template name='down'><xsl:with-param name='n' select='number(table/@n)'/>"
      "</xsl:call-template></xsl:template>"
      "<xsl:template name='down'><xsl:param name='n'/><xsl:param name='s' select='\"\"'/><xsl:choose>"
      "<xsl:when test='$n &gt; 0'><xsl:call-template name='down'><xsl:with-param name='n' select='$n - 1'/>"
      "<xsl:with-param name='s' select='concat($s, $n mod 10)'/></xsl:call-template></xsl:when>"
      "<xsl:otherwise><xsl:value-of select='$s'/></xsl:otherwise></xsl:choose></xsl:template>";
  CRun shallow = RunOn(body, u"<table n='20'/>");
  CRun deep = RunOn(body, u"<table n='120'/>");
  EXPECT_EQ(deep.made - shallow.made, 100);
  EXPECT_EQ(shallow.text, u"09876543210987654321");
  // The same through an xsl:if that binds nothing.
  const std::string throughIf =
      "<xsl:template match='/'><xsl:call-template name='down'><xsl:with-param name='n' select='number(table/@n)'/>"
      "</xsl:call-template></xsl:template>"
      "<xsl:template name='down'><xsl:param name='n'/><xsl:if test='$n &gt; 0'><xsl:call-template name='down'>"
      "<xsl:with-param name='n' select='$n - 1'/></xsl:call-template></xsl:if></xsl:template>";
  EXPECT_EQ(RunOn(throughIf, u"<table n='120'/>").made - RunOn(throughIf, u"<table n='20'/>").made, 100);
}

// A variable's node set keeps the context it was selected in (one per
// node): it still reads from its own row when the next row reuses the rest.
TEST(ContextsPerNode, ValuesKeptPastTheirNodeReadTheirOwnNode) {
  const std::string body =
      "<xsl:template match='/'><xsl:for-each select='table/row'><xsl:variable name='v' select='@id | a'/>"
      "<xsl:for-each select='list/i'><xsl:value-of select='concat($v, .)'/></xsl:for-each>;</xsl:for-each>"
      "<xsl:apply-templates select='table/row[position() &lt; 3]'/></xsl:template>"
      "<xsl:template match='row'><xsl:param name='p' select='@id'/><xsl:variable name='t'>"
      "<xsl:value-of select='$p'/></xsl:variable><xsl:call-template name='n'><xsl:with-param name='q' select='b'/>"
      "</xsl:call-template>[<xsl:value-of select='$t'/>]</xsl:template>"
      "<xsl:template name='n'><xsl:param name='q'/><xsl:value-of select='concat(@id, $q)'/></xsl:template>";
  EXPECT_EQ(RunWalk(body, 3).text, u"a1a2;b1b2;c1c2;ay[a]by[b]");
}

// One walk of the built-in rules down a deep branch leaves a long chain of
// kept contexts under a template's; the calls of that template after it do
// not each go down the whole chain again.
TEST(ContextsPerNode, ADeepWalkOnceDoesNotSlowEveryLaterCall) {
  const std::string body = "<xsl:template match='x'><xsl:apply-templates/></xsl:template>"
                           "<xsl:template match='y'>Y</xsl:template><xsl:template match='e'>e</xsl:template>";
  auto markup = [](int32_t calls) {
    std::u16string deep;
    for (int32_t i = 0; i < 300; ++i) deep += u"<d>";
    deep += u"<y/>";
    for (int32_t i = 0; i < 300; ++i) deep += u"</d>";
    std::u16string text = u"<r><x>" + deep + u"</x>";
    for (int32_t i = 0; i < calls; ++i) text += u"<x><e/></x>";
    return text + u"</r>";
  };
  CRun few = RunOn(body, markup(200));
  CRun many = RunOn(body, markup(400));
  EXPECT_EQ(many.text, u"Y" + std::u16string(400, u'e'));
  // A few links per call at most, where the whole chain is 600 deep.
  EXPECT_LT(many.keptLinksSeen - few.keptLinksSeen, 200 * 4 * 64);
}

} // namespace
