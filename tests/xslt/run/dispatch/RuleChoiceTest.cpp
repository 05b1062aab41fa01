// The rule dispatch chooses for each node, in each mode, is the rule that
// matching every rule of every module in template order chooses: the same
// rule, and the same reports of rules that match alike. Each case runs a
// stylesheet that applies templates to every node of the document in every
// mode its rules name, once with the index and once by the scan.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "xslt/processor/Processor.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/run/output/StringOutputHandler.h"
#include "xslt/support/StylesheetFixture.h"

namespace {

using namespace StylesheetTest;

struct CRule {
  std::string match;
  std::string priority;  // empty: the default priority
  std::string mode;      // empty: the default mode
  std::string body;      // empty: writes the rule's name
};

struct CModule {
  std::vector<CRule> rules;
  std::vector<int> imports;  // modules this one imports, in order
  std::string declarations;  // other top-level elements (keys)
};

struct CCase {
  std::string name;
  std::string document;
  std::vector<CModule> modules;  // the first is the principal module
};

struct CRunResult {
  std::string events;
  std::string reports;
};

const char* kNamespaces = " xmlns:q='urn:q' xmlns:p='urn:p'";

std::string ModuleText(const CCase& c, size_t k, const std::set<std::string>& modes) {
  const CModule& module = c.modules[k];
  std::string text = "<xsl:stylesheet version='1.0' " + std::string(kXsl) + kNamespaces + ">";
  for (int imported : module.imports) text += "<xsl:import href='m" + std::to_string(imported) + ".xsl'/>";
  text += module.declarations;
  if (k == 0) {
    // Every node in every mode; the root in the default mode is this rule's.
    text += "<xsl:template match='/' priority='1000000'>";
    for (const std::string& mode : modes) {
      // In an element of its own, where a rule may copy an attribute.
      text += "<xsl:for-each select='//node()|//@*" + std::string(mode.empty() ? "" : "|/") + "'><n>";
      text += "<xsl:apply-templates select='.'" + (mode.empty() ? std::string() : " mode='" + mode + "'") + "/>";
      text += "&lt;<xsl:value-of select='name()'/>|</n></xsl:for-each>\n";
    }
    text += "</xsl:template>";
  }
  for (size_t j = 0; j < module.rules.size(); ++j) {
    const CRule& rule = module.rules[j];
    text += "<xsl:template match=\"" + rule.match + "\"";
    if (!rule.priority.empty()) text += " priority='" + rule.priority + "'";
    if (!rule.mode.empty()) text += " mode='" + rule.mode + "'";
    text += ">";
    text += rule.body.empty() ? "<xsl:text>R" + std::to_string(k) + "." + std::to_string(j) + " </xsl:text>"
                              : rule.body;
    text += "</xsl:template>";
  }
  return text + "</xsl:stylesheet>";
}

CRunResult RunCase(const CCase& c, bool byScan) {
  std::set<std::string> modes{""};
  for (const CModule& module : c.modules)
    for (const CRule& rule : module.rules) modes.insert(rule.mode);
  CTempFolder folder;
  Core::String input = folder.Write("in.xml", c.document);
  for (size_t k = 0; k < c.modules.size(); ++k) folder.Write("m" + std::to_string(k) + ".xsl", ModuleText(c, k, modes));
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  auto log = Core::Make<XsltPrivate::CStringOutputHandler>();
  Core::XInterface<Xslt::CProcessor> processor(new Xslt::CProcessor(implementation.Get()));
  processor->SetSourceUri(input);
  processor->SetStylesheetUri(folder.Url("m0.xsl"));
  processor->SetResultOutputHandler(log.Get());
  CRunResult result;
  XsltPrivate::SetRuleChoiceByScan(byScan);
  try {
    processor->Process();
  } catch (const Core::IException& error) {
    result.events = "threw " + Core::ToUtf8(error.GetMessage()) + " ";
  }
  XsltPrivate::SetRuleChoiceByScan(false);
  result.events += Core::ToUtf8(log->GetText());
  for (const CReport& report : implementation->errors->reports)
    result.reports += std::to_string(report.code) + "@" + Core::ToUtf8(report.nodeName) + ":" +
                      std::to_string(report.line) + " ";
  return result;
}

// Rules of one module, each {match, priority, mode}.
CModule Rules(std::vector<CRule> rules, std::vector<int> imports = {}, std::string declarations = "") {
  return CModule{std::move(rules), std::move(imports), std::move(declarations)};
}

const char* kDocument =
    "<!DOCTYPE r [<!ATTLIST a id ID #IMPLIED> <!ATTLIST b id ID #IMPLIED>]>"
    "<r xmlns:q='urn:q'><a id='i1' k='1'>t1<b k='2'/><!--c1--><?x d?><?y e?></a>"
    "<b id='i2'><a><c k='2'/></a>t2</b><q:a k='3' q:k='4'/><c><b/><b k='1'/><b/>t3</c>"
    "<p0><c/><d/></p0><p1><m><c/></m><d>t4</d></p1><p2>t5<e a='1'/><!--c2--><?pi x?></p2>"
    "<p1><p0><c a='2'/></p0></p1></r>";

std::vector<CCase> Cases() {
  std::vector<CCase> cases;
  cases.push_back({"names, wildcards and kinds", kDocument,
                   {Rules({{"a", "", "", ""},
                           {"*", "", "", ""},
                           {"b", "", "", ""},
                           {"q:a", "", "", ""},
                           {"q:*", "", "", ""},
                           {"node()", "", "", ""},
                           {"text()", "", "", ""},
                           {"comment()", "", "", ""},
                           {"processing-instruction('x')", "", "", ""},
                           {"processing-instruction()", "", "", ""}})}});
  cases.push_back({"attributes", kDocument,
                   {Rules({{"@k", "", "", ""},
                           {"@*", "", "", ""},
                           {"a/@k", "", "", ""},
                           {"@q:k", "", "", ""},
                           {"c/@*", "", "", ""},
                           {"p0/c/@a", "", "", ""},
                           {"@a", "", "", ""},
                           {"node()", "", "", ""}})}});
  cases.push_back({"paths", kDocument,
                   {Rules({{"r/a", "", "", ""},
                           {"a/b", "", "", ""},
                           {"r//b", "", "", ""},
                           {"//b", "", "", ""},
                           {"/r", "", "", ""},
                           {"/r/a/b", "", "", ""},
                           {"a//c", "", "", ""},
                           {"b/a/c", "", "", ""},
                           {"r/*/b", "", "", ""},
                           {"*/b", "", "", ""},
                           {"a/text()", "", "", ""},
                           {"a//text()", "", "", ""},
                           {"b//node()", "", "", ""},
                           {"a/comment()", "", "", ""},
                           {"c/b", "", "", ""},
                           {"q:a/@k", "", "", ""},
                           {"r/q:*", "", "", ""},
                           {"a/processing-instruction('y')", "", "", ""}})}});
  cases.push_back({"predicates and positions", kDocument,
                   {Rules({{"b[1]", "", "", ""},
                           {"c/b[2]", "", "", ""},
                           {"b[last()]", "", "", ""},
                           {"c/b[position() > 1]", "", "", ""},
                           {"*[@k]", "", "", ""},
                           {"a[@k = '1']", "", "", ""},
                           {"b[@id]", "", "", ""},
                           {"a[c]", "", "", ""},
                           {"text()[1]", "", "", ""},
                           {"node()[2]", "", "", ""},
                           {"r/*[3]", "", "", ""},
                           {"p1[p0]//c", "", "", ""},
                           {"c[../b]", "", "", ""}})}});
  cases.push_back({"unions", kDocument,
                   {Rules({{"a | b", "", "", ""},
                           {"a | @k", "", "", ""},
                           {"b | c/b", "", "", ""},
                           {"node() | @*", "", "", ""},
                           {"text() | comment()", "", "", ""},
                           {"c | p0/c | p1//c", "", "", ""},
                           {"d | *", "", "", ""}})}});
  cases.push_back({"id and key", kDocument,
                   {Rules({{"id('i1')", "", "", ""},
                           {"id('i1 i2')", "", "", ""},
                           {"id('i2')/a", "", "", ""},
                           {"id('i2')//c", "", "", ""},
                           {"key('k', '1')", "", "", ""},
                           {"key('k', '2')//c", "", "", ""},
                           {"key('k', '3')", "", "", ""},
                           {"key('ka', '2')", "", "", ""},
                           {"key('k', '2')", "", "", ""},
                           {"key('k', '2')", "", "m", ""},
                           {"b", "", "m", ""},
                           {"key('ka', '4') | key('ka', '2')", "", "m", ""},
                           {"c", "", "", ""}},
                          {},
                          "<xsl:key name='k' match='*' use='@k'/><xsl:key name='ka' match='@*' use='.'/>"
                          "<xsl:key name='k' match='c' use='name()'/>")}});
  cases.push_back({"the root", kDocument,
                   {Rules({{"/", "", "m", ""},
                           {"node()", "", "m", ""},
                           {"/ | r", "", "n", ""},
                           {"*", "", "n", ""},
                           {"//r", "", "o", ""},
                           {"/", "-1", "o", ""}})}});
  cases.push_back({"priorities", kDocument,
                   {Rules({{"a", "2", "", ""},
                           {"*", "2", "", ""},
                           {"b", "-1", "", ""},
                           {"node()", "-0.9", "", ""},
                           {"c/b", "-1", "", ""},
                           {"text()", "0.5", "", ""},
                           {"p0/c", "-0.5", "", ""},
                           {"c", "-0.5", "", ""},
                           {"c", "-0.50", "", ""},
                           {"@*", "1.0", "", ""},
                           {"@k", "1", "", ""},
                           {"d", "0.25", "", ""},
                           {"p1/d", "0.125", "", ""}})}});
  cases.push_back({"conflicting rules", kDocument,
                   {Rules({{"a", "", "", ""},
                           {"a", "", "", ""},
                           {"b", "", "", ""},
                           {"*/b", "", "", ""},
                           {"b[@k]", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "1", "", ""},
                           {"text()", "", "", ""},
                           {"node()", "", "", ""},
                           {"p0/c | d", "", "", ""},
                           {"p1//c", "", "", ""},
                           {"@k", "", "", ""},
                           {"@*", "0", "", ""}})}});
  cases.push_back({"imports", kDocument,
                   {Rules({{"a", "-1", "", ""}, {"p0/c", "", "", ""}}, {1, 2}),
                    Rules({{"a", "10", "", ""},
                           {"b", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"text()", "", "", ""},
                           {"@*", "", "", ""}},
                          {3}),
                    Rules({{"b", "-5", "", ""}, {"d", "", "", ""}, {"p1//c", "", "", ""}}),
                    Rules({{"*", "", "", ""},
                           {"c", "", "", ""},
                           {"p1/d", "", "", ""},
                           {"comment()", "", "", ""},
                           {"q:a", "", "", ""}})}});
  cases.push_back({"apply-imports", kDocument,
                   {Rules({{"a", "", "", "A0<xsl:apply-imports/>"},
                           {"b", "", "", "B0<xsl:apply-imports/>"},
                           {"c", "", "m", "C0<xsl:apply-imports/>"}},
                          {1}),
                    Rules({{"a", "", "", "A1<xsl:apply-imports/>"},
                           {"*", "", "m", "S1"},
                           {"b", "", "", "B1"},
                           {"b", "", "", "B1'"}},
                          {2}),
                    Rules({{"a", "", "", "A2"}, {"c", "", "m", "C2"}})}});
  cases.push_back({"modes", kDocument,
                   {Rules({{"a", "", "m", ""},
                           {"a", "", "n", ""},
                           {"*", "", "m", ""},
                           {"b", "", "", ""},
                           {"node()", "", "n", ""},
                           {"q:a", "", "q:m", ""},
                           {"*", "", "p:m", ""},
                           {"c", "", "m", ""},
                           {"c", "", "m", ""}},
                          {1}),
                    Rules({{"b", "", "m", ""}, {"text()", "", "m", ""}, {"c", "", "o", ""}})}});
  {
    // Many rules ending in one step, told apart by the step above it.
    std::vector<CRule> rules;
    std::string document = "<r>";
    for (int i = 0; i < 12; ++i) {
      std::string p = "p" + std::to_string(i);
      rules.push_back({p + "/c", "", "", ""});
      rules.push_back({p + "//c", "", "a", ""});
      rules.push_back({p + "/node()", "", "n", ""});
      rules.push_back({p + "/text()", "", "t", ""});
      rules.push_back({p + "/@a", "", "t", ""});
      rules.push_back({p + "/*", "", "s", ""});
      rules.push_back({"q:" + p + "/c", "", "s", ""});
      document += "<" + p + " a='1'><c a='2'/>x<d/><!--y--><?z w?><m><c/><" + p + "><c/></" + p + "></m></" + p + ">";
    }
    rules.push_back({"p3/c", "", "", ""});
    rules.push_back({"c", "0.5", "", ""});
    rules.push_back({"p5/c[1]", "", "", ""});
    rules.push_back({"m//c", "", "a", ""});
    rules.push_back({"p7/c | p8/c", "", "a", ""});
    rules.push_back({"node()", "", "t", ""});
    rules.push_back({"p2//m/c", "", "a", ""});
    document += "<q:p4 xmlns:q='urn:q'><c/></q:p4><p4 xmlns='urn:q'><c/></p4><m><c/></m></r>";
    cases.push_back({"rules that share their last step", document, {Rules(rules)}});
  }
  {
    // The identity rule beside rules of other names.
    CCase c{"the identity rule", kDocument,
            {Rules({{"@*|node()", "", "", "<xsl:copy><xsl:apply-templates select='@*|node()'/></xsl:copy>"},
                    {"b", "", "", ""},
                    {"@k", "", "", "<xsl:attribute name='k'>K</xsl:attribute>"},
                    {"c/b", "1", "", ""}})}};
    cases.push_back(c);
  }
  return cases;
}

TEST(RuleChoice, TheIndexChoosesAsMatchingEveryRuleInOrder) {
  for (const CCase& c : Cases()) {
    CRunResult scanned = RunCase(c, true);
    CRunResult indexed = RunCase(c, false);
    EXPECT_EQ(scanned.events.find("threw"), std::string::npos) << c.name << ": " << scanned.events;
    EXPECT_EQ(indexed.events, scanned.events) << c.name;
    EXPECT_EQ(indexed.reports, scanned.reports) << c.name;
  }
}

// The conflicts the table relies on are reported at all, by both.
TEST(RuleChoice, RulesOfEqualRankAreReported) {
  CCase c{"conflict", "<r><a/><b/></r>",
          {Rules({{"a", "", "", ""}, {"a", "", "", ""}, {"b", "", "", ""}, {"*/b", "-0.5", "", ""}, {"r", "", "", ""}})}};
  for (bool byScan : {true, false}) {
    CRunResult result = RunCase(c, byScan);
    EXPECT_NE(result.events.find("|R0.1 <a|"), std::string::npos) << result.events;
    EXPECT_NE(result.events.find("|R0.2 <b|"), std::string::npos) << result.events;
    EXPECT_EQ(result.reports.find("23@"), result.reports.rfind("23@")) << result.reports;
    EXPECT_NE(result.reports.find("23@"), std::string::npos) << result.reports;
  }
}

// A rule of many key() alternatives: each value finds its rule.
TEST(RuleChoice, ARuleOfManyKeyAlternatives) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += (i ? " | " : "") + ("key('k', 'v" + std::to_string(i) + "')");
  CCase c{"many key() alternatives", "<r><e v='v1'/><e v='v7'/><e v='x'/><e v='v19999'/><e v='v3' w='v3'/></r>",
          {Rules({{many, "", "", ""}, {"key('k', 'v7') | key('k', 'v19999')", "1", "", ""}, {"key('ka', 'v3')", "", "", ""}},
                 {}, "<xsl:key name='k' match='e' use='@v'/><xsl:key name='ka' match='@w' use='.'/>")}};
  CRunResult scanned = RunCase(c, true);
  CRunResult indexed = RunCase(c, false);
  EXPECT_EQ(indexed.events, scanned.events);
  EXPECT_EQ(indexed.reports, "");
  EXPECT_EQ(indexed.events,
            "R0.0 R0.1 R0.1 R0.0 <r|R0.0 <e|v1<v|R0.1 <e|v7<v|<e|x<v|R0.1 <e|v19999<v|R0.0 <e|v3<v|R0.2 <w|");
}

} // namespace
