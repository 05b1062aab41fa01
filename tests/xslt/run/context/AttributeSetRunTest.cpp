// Attribute sets in a whole run: which of several attributes of one name a
// set writes, and which of them are errors.
#include <gtest/gtest.h>

#include <string>

#include "tests/xslt/support/OutputTestSupport.h"
#include "xslt/support/StylesheetFixture.h"
#include "xslt/processor/Processor.h"

namespace {

using namespace StylesheetTest;

struct CRunResult {
  std::string events;  // as the event log writes them
  std::string codes;   // the error codes reported, in order
};

// Runs a stylesheet of the top-level elements given and a template that
// writes <out xsl:use-attribute-sets="s"/>; imported.xsl holds the imported
// module's top-level elements.
CRunResult RunSets(const std::string& declarations, const std::string& imported = "") {
  CTempFolder folder;
  Core::String input = folder.Write("in.xml", "<r/>");
  folder.Write("imported.xsl", "<xsl:stylesheet version='1.0' " + std::string(kXsl) + ">" + imported +
                                   "</xsl:stylesheet>");
  Core::String style = folder.Write(
      "s.xsl", "<xsl:stylesheet version='1.0' " + std::string(kXsl) + ">" +
                   (imported.empty() ? "" : "<xsl:import href='imported.xsl'/>") + declarations +
                   "<xsl:template match='/'><out xsl:use-attribute-sets='s'/></xsl:template></xsl:stylesheet>");
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  Core::XInterface<OutputTest::CEventLog> log(new OutputTest::CEventLog);
  Core::XInterface<Xslt::CProcessor> processor(new Xslt::CProcessor(implementation.Get()));
  processor->SetSourceUri(input);
  processor->SetStylesheetUri(style);
  processor->SetResultOutputHandler(log.Get());
  processor->Process();
  CRunResult result;
  result.events = log->log;
  for (const CReport& report : implementation->errors->reports) {
    if (!result.codes.empty()) result.codes += ",";
    result.codes += std::to_string(report.code);
  }
  return result;
}

TEST(AttributeSetRun, AttributesOfOneName) {
  struct {
    const char* declarations;
    const char* imported;
    const char* events;
    const char* codes;
  } cases[] = {
      // One declaration: a later attribute of the name replaces an earlier
      // one, in its place, whatever the prefixes; no error.
      {"<xsl:attribute-set name='s'><xsl:attribute name='x'>1</xsl:attribute><xsl:attribute name='y'>2</xsl:attribute>"
       "<xsl:attribute name='x'>3</xsl:attribute></xsl:attribute-set>",
       "", "[ <out @x=3 @y=2 / ]", ""},
      {"<xsl:attribute-set name='s'><xsl:attribute name='p:x' namespace='urn:p'>1</xsl:attribute>"
       "<xsl:attribute name='q:x' namespace='urn:p'>2</xsl:attribute></xsl:attribute-set>",
       "", "[ <out xmlns:p=urn:p @p:x=2 / ]", ""},
      // Two declarations of one precedence that both give the name: error 29,
      // once; the later declaration's value is written.
      {"<xsl:attribute-set name='s'><xsl:attribute name='x'>1</xsl:attribute><xsl:attribute name='x'>2</xsl:attribute>"
       "</xsl:attribute-set><xsl:attribute-set name='s'><xsl:attribute name='x'>3</xsl:attribute></xsl:attribute-set>",
       "", "[ <out @x=3 / ]", "29"},
      // A declaration of higher import precedence wins without an error.
      {"<xsl:attribute-set name='s'><xsl:attribute name='x'>main</xsl:attribute></xsl:attribute-set>",
       "<xsl:attribute-set name='s'><xsl:attribute name='x'>1</xsl:attribute><xsl:attribute name='x'>2</xsl:attribute>"
       "<xsl:attribute name='y'>imported</xsl:attribute></xsl:attribute-set>",
       "[ <out @x=main @y=imported / ]", ""},
  };
  for (const auto& c : cases) {
    CRunResult result = RunSets(c.declarations, c.imported);
    EXPECT_EQ(result.events, c.events) << c.declarations;
    EXPECT_EQ(result.codes, c.codes) << c.declarations;
  }
}

} // namespace
