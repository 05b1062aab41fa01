// key() and generate-id() comparisons take their own roads (a table of
// values, node identity); each case here is run beside an expression that
// says the same through the general evaluation, and both must write the
// same result.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/xslt/support/OutputTestSupport.h"
#include "xslt/support/StylesheetFixture.h"
#include "xslt/processor/Processor.h"

namespace {

using namespace StylesheetTest;

const char* const kMain =
    "<r xmlns:n='urn:n'>"
    "<item v='a' w='x'><tag>t1</tag><tag>t2</tag><tag>t1</tag></item>"
    "<item v='b'><tag>t2</tag></item><item v='a'/><item/><item v=''/>"
    "<item v='1'/><item v='01'/><item v=' 1'/><item v='2' w='2'/>"
    "<n:item v='a' code='c1'/><n:item v='b' code='c1'/>"
    "<ref to='a'/><ref to='1'/><ref to='a'/><ref to='zz'/>"
    "</r>";
const char* const kOther = "<r><item v='a'/><item v='c'/><ref to='c'/><ref to='a'/></r>";

const char* const kKeys =
    "<xsl:key name='k' match='item' use='@v'/>"
    "<xsl:key name='p:k' match='n:item' use='@v'/>"
    "<xsl:key name='t' match='item' use='tag'/>"
    "<xsl:key name='vw' match='item' use='@v|@w'/>"
    "<xsl:key name='code' match='@code' use='.'/>"
    "<xsl:key name='two' match='item' use='@v'/><xsl:key name='two' match='ref' use='@to'/>"
    "<xsl:key name='num' match='item' use='number(@v)'/>"
    "<xsl:key name='any' match='item' use='*|@*'/>"
    "<xsl:key name='self' match='tag|@w' use='.'/>"
    "<xsl:key name='text' match='tag' use='text()|self::tag'/>";

// The events of a run that writes, for each node of context, the value of
// expr, or with nodes the ids of its nodes.
std::string RunCase(const std::string& context, const std::string& expr, bool nodes) {
  CTempFolder folder;
  Core::String input = folder.Write("in.xml", kMain);
  folder.Write("other.xml", kOther);
  std::string body = nodes ? "<xsl:for-each select=\"" + expr + "\"><xsl:value-of select='generate-id()'/>;</xsl:for-each>"
                           : "<xsl:value-of select=\"" + expr + "\"/>";
  Core::String style = folder.Write(
      "s.xsl", "<xsl:stylesheet version='1.0' " + std::string(kXsl) +
                   " xmlns:p='urn:p' xmlns:q='urn:p' xmlns:n='urn:n'>" + kKeys +
                   "<xsl:template match='/'><out><xsl:for-each select=\"" + context + "\"><c>" + body +
                   "</c></xsl:for-each></out></xsl:template></xsl:stylesheet>");
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  Core::XInterface<OutputTest::CEventLog> log(new OutputTest::CEventLog);
  Core::XInterface<Xslt::CProcessor> processor(new Xslt::CProcessor(implementation.Get()));
  processor->SetSourceUri(input);
  processor->SetStylesheetUri(style);
  processor->SetResultOutputHandler(log.Get());
  try {
    processor->Process();
  } catch (...) {
    log->log += " stopped";
  }
  for (const CReport& report : implementation->errors->reports) log->log += " error " + std::to_string(report.code);
  return log->log;
}

struct CRoadCase {
  const char* context;
  const char* road;     // the expression that takes the new road
  const char* general;  // the same through the general evaluation
};

TEST(KeyRoads, KeyLookupsGiveWhatTheirPathsGive) {
  const CRoadCase cases[] = {
      {"/", "key('k', 'a')", "//item[@v = 'a']"},
      {"/", "key('k', 'zz')", "//item[@v = 'zz']"},
      {"/", "key('k', '')", "//item[@v = '']"},
      // A number is looked up as its string: 1 finds '1' only.
      {"/", "key('k', 1)", "//item[@v = '1']"},
      {"/", "key('k', '01')", "//item[string(@v) = '01']"},
      {"/", "key('k', ' 1')", "//item[string(@v) = ' 1']"},
      // Names by namespace URI, whatever the prefix.
      {"/", "key('p:k', 'a')", "//n:item[@v = 'a']"},
      {"/", "key('q:k', 'b')", "//n:item[@v = 'b']"},
      // One node per value however often the node has it.
      {"/", "key('t', 't1')", "//item[tag = 't1']"},
      {"/", "key('t', 't2')", "//item[tag = 't2']"},
      {"/", "key('vw', 'x')", "//item[@v = 'x' or @w = 'x']"},
      {"/", "key('vw', '2')", "//item[@v = '2' or @w = '2']"},
      {"/", "key('code', 'c1')", "//@code[. = 'c1']"},
      {"/", "key('two', 'a')", "//item[@v = 'a'] | //ref[@to = 'a']"},
      {"/", "key('num', '1')", "//item[number(@v) = 1]"},
      {"/", "key('num', 'NaN')", "//item[string(number(@v)) = 'NaN']"},
      {"/", "key('any', 't2')", "//item[* = 't2' or @* = 't2']"},
      {"/", "key('any', '2')", "//item[* = '2' or @* = '2']"},
      {"/", "key('self', 't1')", "//tag[. = 't1']"},
      {"/", "key('self', 'x')", "//@w[. = 'x']"},
      {"/", "key('text', 't2')", "//tag[. = 't2']"},
      // A node set looks each value up and unites the nodes in document order.
      {"/", "key('k', //ref/@to)", "//item[@v = //ref/@to]"},
      {"/", "key('k', //nothing)", "/.."},
      {"/", "key('two', //ref/@to | //item/@v)", "//item[@v = //ref/@to or @v = //item/@v] | //ref[@to = //ref/@to or @to = //item/@v]"},
      // Another document: the context node's document is searched.
      {"document('other.xml')/r", "key('k', 'a')", "//item[@v = 'a']"},
      {"document('other.xml')/r", "key('k', ref/@to)", "//item[@v = /r/ref/@to]"},
      {"/", "key('k', document('other.xml')//ref/@to)", "//item[@v = document('other.xml')//ref/@to]"},
      {"/r/ref", "key('k', @to)", "//item[@v = current()/@to]"},
      {"/", "key('k', 'a')[2]", "(//item[@v = 'a'])[2]"},
      {"/", "key('k', 'a')[last()]", "(//item[@v = 'a'])[last()]"},
      {"/", "key('k', 'a')/tag", "//item[@v = 'a']/tag"},
      {"/", "//ref[key('k', @to)]", "//ref[@to = //item/@v]"},
      {"/", "key('undeclared', 'a')", "/.."},
  };
  for (const CRoadCase& c : cases) {
    std::string road = RunCase(c.context, c.road, true);
    EXPECT_EQ(road, RunCase(c.context, c.general, true)) << c.road;
    EXPECT_EQ(road.find("error"), std::string::npos) << c.road;
  }
  const CRoadCase values[] = {
      {"/", "count(key('k', 'a'))", "count(//item[@v = 'a'])"},
      {"/", "count(key('k', //ref/@to))", "count(//item[@v = //ref/@to])"},
      {"/", "boolean(key('k', 'zz'))", "boolean(//item[@v = 'zz'])"},
      {"/", "key('k', 'b') = 'b'", "//item[@v = 'b'] = 'b'"},
      {"/", "string(key('t', 't2'))", "string(//item[tag = 't2'])"},
      {"/", "sum(key('num', '1')/@v)", "sum(//item[number(@v) = 1]/@v)"},
      {"document('other.xml')/r", "count(key('k', 'a'))", "count(//item[@v = 'a'])"},
  };
  for (const CRoadCase& c : values) EXPECT_EQ(RunCase(c.context, c.road, false), RunCase(c.context, c.general, false)) << c.road;
}

TEST(KeyRoads, GenerateIdComparisonsAreStringComparisons) {
  // Every node of the document as context: elements, text, attributes and
  // namespace nodes.
  const char* every = "//node() | //@* | //namespace::* | /";
  const CRoadCase cases[] = {
      {every, "generate-id() = generate-id(.)", "string(generate-id()) = string(generate-id(.))"},
      {every, "generate-id(.) = generate-id(..)", "string(generate-id(.)) = string(generate-id(..))"},
      {every, "generate-id(.) != generate-id(..)", "string(generate-id(.)) != string(generate-id(..))"},
      // The empty node set is the empty string.
      {every, "generate-id(..) = generate-id(/..)", "string(generate-id(..)) = string(generate-id(/..))"},
      {every, "generate-id(/..) = generate-id(/..)", "string(generate-id(/..)) = ''"},
      {every, "generate-id(/..) != generate-id()", "'' != string(generate-id())"},
      {every, "generate-id(@*) = generate-id(@v)", "string(generate-id(@*)) = string(generate-id(@v))"},
      {every, "generate-id(@*[last()]) != generate-id(@*[1])", "string(generate-id(@*[last()])) != string(generate-id(@*[1]))"},
      // A namespace node is not its element, though it comes right after it.
      {every, "generate-id(namespace::*[1]) = generate-id(.)", "string(generate-id(namespace::*[1])) = string(generate-id(.))"},
      {every, "generate-id(namespace::*[1]) = generate-id(namespace::*[1])",
       "string(generate-id(namespace::*[1])) = string(generate-id(namespace::*[1]))"},
      {every, "generate-id(namespace::*[1]) = generate-id(namespace::*[last()])",
       "string(generate-id(namespace::*[1])) = string(generate-id(namespace::*[last()]))"},
      // Other documents: each load is a document of its own.
      {every, "generate-id(/) = generate-id(document('other.xml'))", "string(generate-id(/)) = string(generate-id(document('other.xml')))"},
      {"/", "generate-id(document('other.xml')) = generate-id(document('other.xml'))",
       "string(generate-id(document('other.xml'))) = string(generate-id(document('other.xml')))"},
      {"document('other.xml')//node()", "generate-id(/) = generate-id(..)", "string(generate-id(/)) = string(generate-id(..))"},
      // The grouping idiom, and the order of the operands.
      {"//item", "generate-id() = generate-id(key('k', @v)[1])", "string(generate-id()) = string(generate-id(key('k', @v)[1]))"},
      {"//item", "generate-id(key('k', @v)[1]) = generate-id()", "string(generate-id(key('k', @v)[1])) = string(generate-id())"},
      {"//item", "generate-id(key('t', tag)) != generate-id(.)", "string(generate-id(key('t', tag))) != string(generate-id(.))"},
      {"//item", "//item[generate-id() = generate-id(key('k', @v)[1])]/@v",
       "//item[string(generate-id()) = string(generate-id(key('k', @v)[1]))]/@v"},
  };
  for (const CRoadCase& c : cases) {
    std::string road = RunCase(c.context, c.road, false);
    EXPECT_EQ(road, RunCase(c.context, c.general, false)) << c.road;
    EXPECT_NE(road.find("<c ("), std::string::npos) << c.road << " " << road;
  }
  // A node set the argument must be: error 48 on either road.
  EXPECT_EQ(RunCase("/", "generate-id('x') = generate-id()", false), RunCase("/", "string(generate-id('x')) = ''", false));
  EXPECT_NE(RunCase("/", "generate-id('x') = generate-id()", false).find("error 48"), std::string::npos);
  EXPECT_NE(RunCase("/", "generate-id() = generate-id(., .)", false).find("error 47"), std::string::npos);
}

TEST(KeyRoads, IdsKeepTheirForm) {
  std::string ids = RunCase("/ | /r | /r/item[1]/@v | /r/namespace::*[1]", "generate-id()", false);
  std::regex form(".* <c \\(X-([0-9A-F]{8})-00000000\\) / <c \\(X-\\1-00000001\\) / "
                  "<c \\(X-\\1-00000001-[0-9A-F]{8}\\) / <c \\(X-\\1-[0-9A-F]{8}\\) / / \\]");
  EXPECT_TRUE(std::regex_match(ids, form)) << ids;
}

} // namespace
