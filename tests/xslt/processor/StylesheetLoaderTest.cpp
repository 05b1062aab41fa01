// The stylesheet loader: reading the principal stylesheet, its failures, and
// the compiled stylesheet it hands back.
#include <gtest/gtest.h>

#include "support/TreeFixture.h"
#include "xml/tree/BlockPool.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/support/StylesheetFixture.h"

namespace {

using namespace StylesheetTest;

// The folder is shared by both cases: the first names none.xsl, which is never written, and the
// second writes s.xsl with mismatched tags.
TEST(StylesheetLoader, UnreadableStylesheetsAreRetrievalErrorsWithoutReport) {
  CTempFolder folder;
  struct Case {
    const char* name;
    std::string text;       // empty: no file
  } cases[] = {
      {"missing file", ""},
      {"not well-formed", "<stylesheet>\n<a></b>"},
  };
  for (const Case& c : cases) {
    if (!c.text.empty()) folder.Write("s.xsl", c.text);
    Core::String uri = folder.Url(c.text.empty() ? "none.xsl" : "s.xsl");
    Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
    Core::XInterface<XsltPrivate::CStylesheetLoader> loader(new XsltPrivate::CStylesheetLoader(implementation.Get()));
    try {
      loader->LoadFromUri(uri);
      ADD_FAILURE() << c.name;
    } catch (const Xslt::CXsltException& e) {
      // Code 2 with the URI as first argument and a detail as second; the rfind at position 0
      // checks that the message starts with the retrieval prefix.
      EXPECT_EQ(e.GetCode(), 2) << c.name;
      EXPECT_EQ(e.GetArg(0), uri) << c.name;
      EXPECT_FALSE(e.GetArg(1).empty()) << c.name;
      EXPECT_EQ(e.GetMessage().rfind(u"Stylesheet retrieval error: '" + uri + u"' \n", 0), 0u) << c.name;
    }
    // The exception alone carries the failure; nothing reaches the implementation's error reports.
    EXPECT_TRUE(implementation->errors->reports.empty()) << c.name;
  }
}

TEST(StylesheetLoader, ParseErrorsNameLineAndUri) {
  CTempFolder folder;
  Core::String uri = folder.Write("s.xsl", "<stylesheet>\n\n<a></b>");
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  Core::XInterface<XsltPrivate::CStylesheetLoader> loader(new XsltPrivate::CStylesheetLoader(implementation.Get()));
  try {
    loader->LoadFromUri(uri);
    FAIL();
  } catch (const Xslt::CXsltException& e) {
    std::string second = Core::ToUtf8(e.GetArg(1));
    EXPECT_NE(second.find(", line 3"), std::string::npos) << second;
    EXPECT_NE(second.find("(" + Core::ToUtf8(uri) + ")"), std::string::npos) << second;
  }
}

// Whitespace stands between every instruction. Only the xsl:text content survives, so the template
// keeps two items and the out element keeps none.
TEST(StylesheetLoader, WhitespaceIsStrippedExceptInsideXslText) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"s.xsl", Stylesheet("\n  <xsl:template match='/'>\n  <xsl:text>  </xsl:text>\n  <out>\n  </out>\n"
                                    "  </xsl:template>\n")}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const auto& content = result.Principal()->GetTemplates()[0]->GetContent();
  ASSERT_EQ(content.GetSize(), 2);
  auto* text = dynamic_cast<XsltPrivate::CText*>(content[0].Get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"  ");
  auto* element = dynamic_cast<XsltPrivate::CElement*>(content[1].Get());
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetContent().GetSize(), 0);
}

TEST(StylesheetLoader, CompiledStylesheetKnowsWhereItsNodesStand) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"s.xsl", Stylesheet("\n<xsl:template match='/'/>")}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const XsltPrivate::CTemplate& rule = *result.Principal()->GetTemplates()[0];
  Core::String publicId, systemId;
  int32_t line = 0, column = 0;
  ASSERT_TRUE(result.compiled->GetLocationHandler()->GetLocation(rule.GetNodeId(), publicId, systemId, line, column));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(systemId, folder.Url("s.xsl"));
}

// A stylesheet built in memory compiles under the given URI; its one template holds one item, from
// the text 'x'.
TEST(StylesheetLoader, LoadsATree) {
  KeltoTest::CTreeFixture trees;
  Dom::XNode tree = trees.Build(u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                u"<xsl:template match='a'>x</xsl:template></xsl:stylesheet>");
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  Core::XInterface<XsltPrivate::CStylesheetLoader> loader(new XsltPrivate::CStylesheetLoader(implementation.Get()));
  Core::XInterface<XsltPrivate::CCompiledStylesheet> compiled = loader->LoadFromNode(u"urn:tree", tree);
  ASSERT_TRUE(compiled);
  ASSERT_EQ(compiled->GetStylesheet()->GetTemplates().GetSize(), 1);
  EXPECT_EQ(compiled->GetStylesheet()->GetTemplates()[0]->GetContent().GetSize(), 1);
}

// Once compiled, a stylesheet keeps none of its modules' trees: their blocks
// go back at once for the documents of the run, so that dropping the
// compiled stylesheet gives back nothing more, and its instructions still
// have their places for messages.
TEST(StylesheetLoader, CompiledStylesheetGivesBackItsTrees) {
  CTempFolder folder;
  std::string rules;
  for (int i = 0; i < 200; ++i) {
    rules += "<xsl:template match='e" + std::to_string(i) + "'><out a='{@x}'>text <xsl:value-of select='.'/></out>"
             "</xsl:template>\n";
  }
  // The principal imports m.xsl and includes i.xsl, each with the same 200 rules, so three
  // modules' trees are built during the compile.
  CCompileResult result = CompileFiles(
      folder, {{"s.xsl", Stylesheet("\n<xsl:import href='m.xsl'/><xsl:include href='i.xsl'/>" + rules)},
               {"m.xsl", Stylesheet(rules)},
               {"i.xsl", Stylesheet(rules)}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const auto& templates = result.Principal()->GetTemplates();
  const XsltPrivate::CTemplate& rule = *templates[templates.GetSize() - 1];
  Core::String publicId, systemId;
  int32_t line = 0, column = 0;
  ASSERT_TRUE(result.compiled->GetLocationHandler()->GetLocation(rule.GetNodeId(), publicId, systemId, line, column));
  EXPECT_EQ(line, 201);
  EXPECT_EQ(systemId, folder.Url("s.xsl"));
  // Measured while the compiled stylesheet is still held, so any tree it kept would show as extra
  // free bytes once it is dropped.
  size_t compiled = Dom::CBlockPool::GetFreeBytes();
  result.compiled = nullptr;
  EXPECT_EQ(Dom::CBlockPool::GetFreeBytes(), compiled);
}

// The text of every module is kept past the compile where a document() call
// may name a module: one whose reference is not a single non-empty literal,
// in an expression, a pattern or an attribute value template of any module.
TEST(StylesheetLoader, KeepsModuleTextsWhereDocumentMayNameAModule) {
  // For example, document('x.xml') | document ( 'y.xml' ) drops the texts. An empty literal, a
  // computed argument, a second argument, a call inside an attribute value template, or one in a
  // match pattern keeps them.
  struct Case {
    const char* module;  // where the body goes
    const char* body;
    bool kept;
  } cases[] = {
      {"m.xsl", "<xsl:template match='/'><xsl:value-of select='count(/)'/></xsl:template>", false},
      {"m.xsl", "<xsl:template match='/'><xsl:copy-of select=\"document('x.xml') | document ( 'y.xml' )\"/>"
                "</xsl:template>", false},
      {"m.xsl", "<xsl:template match='/'><xsl:copy-of select=\"document('')\"/></xsl:template>", true},
      {"i.xsl", "<xsl:template match='/'><xsl:copy-of select='document (\"\")'/></xsl:template>", true},
      {"m.xsl", "<xsl:variable name='v' select='document(string(/))'/>", true},
      {"m.xsl", "<xsl:template match='/'><xsl:copy-of select='document(@href)'/></xsl:template>", true},
      {"m.xsl", "<xsl:template match='/'><xsl:copy-of select=\"document('x.xml', /)\"/></xsl:template>", true},
      {"i.xsl", "<xsl:template match='/'><out a=\"{count(document(concat('x', '.xml')))}\"/></xsl:template>", true},
      {"m.xsl", "<xsl:template match=\"v[document('')]\"/>", true},
  };
  // Each case gets a fresh folder and the same three modules, with the body placed only in the
  // module the case names.
  for (const Case& c : cases) {
    CTempFolder folder;
    std::vector<std::pair<std::string, std::string>> files = {
        {"s.xsl", Stylesheet("<xsl:import href='m.xsl'/><xsl:include href='i.xsl'/>")},
        {"m.xsl", Stylesheet("")},
        {"i.xsl", Stylesheet("")}};
    for (auto& file : files) {
      if (file.first == c.module) file.second = Stylesheet(c.body);
    }
    CCompileResult result = CompileFiles(folder, files);
    ASSERT_FALSE(result.failed) << c.body << ": " << Core::ToUtf8(result.message);
    const XsltPrivate::CModuleTexts* texts = result.Principal()->GetModuleTexts();
    // One decision covers every module: all three texts are kept or none, whichever module holds
    // the call, and a kept text must match the written file byte for byte.
    for (const auto& [name, text] : files) {
      const Xslt::CDocumentText* kept = texts->Find(folder.Url(name));
      EXPECT_EQ(kept != nullptr, c.kept) << c.body << " " << name;
      EXPECT_EQ(kept ? kept->GetBytes() : text, text) << c.body << " " << name;
    }
  }
}

} // namespace
