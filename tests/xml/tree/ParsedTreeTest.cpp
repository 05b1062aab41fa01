// Trees built from the real parser's events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/StringStream.h"
#include "support/TreeFixture.h"
#include "xml/parser/Sxp.h"
#include "xml/xslt/StylesheetSpaceHandler.h"

namespace {

using Dom::XNode;

XNode Parse(KeltoTest::CTreeFixture& trees, Core::StringView text, Xslt::CSpaceHandler* rules = nullptr,
            Xslt::CLocationHandler* location = nullptr, bool placeOnly = false) {
  XNode doc;
  auto builder = trees.NewBuilder(doc, rules, location);
  if (placeOnly) builder = trees.factory->CreatePlacingHandler(doc, rules, location);
  XmlParserPrivate::CParserFactory factory;
  auto parser = factory.CreateParser();
  parser->SetDocumentHandler(builder);
  Core::XInterface<XmlParserPrivate::CInputSource> source(new XmlParserPrivate::CInputSource());
  source->SetSystemId(u"file:///test.xml");
  source->SetCharacterStream(Core::XInterface<Core::IUnicodeStream>(new Core::CStringStream(text)));
  parser->ParseInputSource(source.Get());
  return doc;
}

TEST(ParsedTree, ParserEventsBuildTheExpectedTree) {
  KeltoTest::CTreeFixture trees;
  Core::XInterface<KeltoTest::CRecordingLocationHandler> location(new KeltoTest::CRecordingLocationHandler());
  XNode doc = Parse(trees,
                    u"<!DOCTYPE r [<!ATTLIST e d CDATA 'dv'>]>\n"
                    u"<r xmlns='urn:d' xmlns:p='urn:p'>\n  <p:e a='1'>x&amp;y<![CDATA[<z>]]></p:e>\n  <e/>\n"
                    u"  <!--c--><?pi data?></r>",
                    nullptr, location.Get());
  EXPECT_EQ(KeltoTest::Dump(doc),
            u"<r>\n  <p:e a=\"1\">x&amp;y&lt;z&gt;</p:e>\n  <e d=\"dv\"/>\n  <!--c--><?pi data?></r>");
  Dom::CNode* r = doc->GetDocumentElement().Get();
  EXPECT_EQ(r->GetNamespaceURI(), u"urn:d");
  EXPECT_EQ(r->FirstChild()->NextSibling()->GetNamespaceURI(), u"urn:p");
  // Every node but the namespace nodes was reported, with its line.
  ASSERT_FALSE(location->records.empty());
  EXPECT_EQ(location->records.front().position.nodeIndex, 0u);
  EXPECT_EQ(location->records.size(), location->created.size());
  EXPECT_EQ(location->records.back().systemId, u"file:///test.xml");
  EXPECT_EQ(location->records.back().line, 5);
  EXPECT_EQ(location->locatorCalls, (std::vector<bool>{true, false}));
}

// One written name stands for as many names as the namespaces it meets,
// however often it comes back; one record for each.
TEST(ParsedTree, AWrittenNameRepeatedUnderOtherNamespacesKeepsEach) {
  KeltoTest::CTreeFixture trees;
  XNode doc = Parse(trees,
                    u"<r xmlns='urn:1' xmlns:p='urn:p'><b p:a=''/><c xmlns='urn:2' xmlns:p='urn:q'><b p:a=''/>"
                    u"<b xmlns='' p:a=''/></c><b p:a=''/><b xmlns:p='urn:p'/></r>");
  std::vector<std::pair<std::string, std::string>> seen;
  std::vector<const Dom::CName*> names;
  std::function<void(Dom::CNode*)> walk = [&](Dom::CNode* parent) {
    for (Dom::CNode* e = parent->FirstChild(); e; e = e->NextSibling()) {
      if (e->NodeNameView() == u"b") {
        std::string attribute = e->AttributeCount() ? Core::ToUtf8(e->AttributeAt(0)->NamespaceUriView()) : "-";
        seen.emplace_back(Core::ToUtf8(e->NamespaceUriView()), attribute);
        names.push_back(e->Name());
      }
      walk(e);
    }
  };
  walk(doc->GetDocumentElement().Get());
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                      {"urn:1", "urn:p"}, {"urn:2", "urn:q"}, {"", "urn:q"}, {"urn:1", "urn:p"}, {"urn:1", "-"}}));
  EXPECT_EQ(names[0], names[3]);
  EXPECT_EQ(names[0], names[4]);
  EXPECT_NE(names[0], names[1]);
  EXPECT_NE(names[1], names[2]);
}

// Runs of whitespace of one length but other units, and runs long and
// short, each keep their own text; equal runs of indentation share theirs.
TEST(ParsedTree, WhitespaceTextsKeepTheirOwnUnits) {
  KeltoTest::CTreeFixture trees;
  const std::u16string wide(70, u' ');
  XNode doc = Parse(trees, u"<r>\n  <a/>\t\t\t<a/>\n  <a>x</a> \n <a/>" + wide + u"<a/>" + wide + u"<a/>\n  <a/>\n  </r>");
  std::vector<std::u16string> texts;
  std::vector<const char16_t*> units;
  for (Dom::CNode* n = doc->GetDocumentElement()->FirstChild(); n; n = n->NextSibling()) {
    if (n->GetNodeType() != Dom::TEXT_NODE) continue;
    auto* text = static_cast<Dom::CTextNode*>(n);
    texts.emplace_back(text->data, size_t(text->length));
    EXPECT_EQ(text->data[text->length], u'\0');
    units.push_back(text->data);
  }
  EXPECT_EQ(texts,
            (std::vector<std::u16string>{u"\n  ", u"\t\t\t", u"\n  ", u" \n ", wide, wide, u"\n  ", u"\n  "}));
  EXPECT_EQ(units[6], units[7]);
  EXPECT_EQ(doc->GetDocumentElement()->GetStringValue(), u"\n  \t\t\t\n  x \n " + wide + wide + u"\n  \n  ");
}

TEST(ParsedTree, CommentsAndPisOfTheInternalSubsetAreNoNodes) {
  KeltoTest::CTreeFixture trees;
  XNode doc = Parse(trees, u"<!--a--><!DOCTYPE d [<!-- c --><!ELEMENT d ANY><?p x?>]><?q y?><!--b--><d>foo</d>");
  std::u16string kinds;
  for (Dom::CNode* child = doc->FirstChild(); child; child = child->NextSibling())
    kinds += child->GetNodeName() + u"=" + child->GetNodeValue() + u";";
  EXPECT_EQ(kinds, u"#comment=a;q=y;#comment=b;d=;");
}

TEST(ParsedTree, StylesheetWhitespaceAndUndeclaredPrefixes) {
  KeltoTest::CTreeFixture trees;
  Core::XInterface<Xslt::CSpaceHandler> rules(new XsltPrivate::CStylesheetSpaceHandler());
  XNode doc = Parse(trees,
                    u"<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                    u"  <xsl:template>\n    <xsl:text> </xsl:text>\n  </xsl:template>\n</xsl:stylesheet>",
                    rules.Get());
  EXPECT_EQ(KeltoTest::Dump(doc),
            u"<xsl:stylesheet><xsl:template><xsl:text> </xsl:text></xsl:template></xsl:stylesheet>");
}

// The builder learns that a prefix is undeclared only when the start tag is
// complete, after the parser has moved on: the error names the element and
// is placed where the parser stood when it reported the start tag, whether
// the prefix is the element's or an attribute's, and whether the tag
// declares other prefixes or not.
TEST(ParsedTree, UndeclaredPrefixIsAParseErrorAtItsStartTag) {
  KeltoTest::CTreeFixture trees;
  struct Case {
    const char16_t* text;
    const char16_t* message;
    int32_t line;
    int32_t column;
  } cases[] = {
      {u"<r>\n  <i>\n    <p:x/>\n  </i>\n</r>", u"Undeclared namespace prefix in element 'p:x'", 3, 10},
      {u"<r>\n<a\n p:b='1'>text</a></r>", u"Undeclared namespace prefix in element 'a'", 3, 1},
      {u"<r>\n<a q:b='1'><c/></a></r>", u"Undeclared namespace prefix in element 'a'", 2, 3},
      {u"<p:r xmlns:q='urn:q'\n/>", u"Undeclared namespace prefix in element 'p:r'", 1, 5},
      {u"<r xmlns:q='urn:q'>\n <e q:a='1'\n    p:b='2'/></r>", u"Undeclared namespace prefix in element 'e'", 2, 4},
  };
  for (const Case& c : cases) {
    try {
      Parse(trees, c.text);
      ADD_FAILURE() << "an undeclared prefix must end the parse";
    } catch (const Sxp::CParseException& e) {
      EXPECT_EQ(e.GetMessage(), c.message);
      EXPECT_EQ(e.GetSystemId(), u"file:///test.xml");
      EXPECT_EQ(e.GetLineNumber(), c.line);
      EXPECT_EQ(e.GetColumnNumber(), c.column);
    }
  }
}

// Two prefixes of one namespace make two written names of one expanded name:
// a parse error, among few attributes or many, with the prefixes declared
// on the tag or above it, and wherever the two stand among the others.
TEST(ParsedTree, OneExpandedNameTwiceIsAParseError) {
  KeltoTest::CTreeFixture trees;
  auto tag = [](int count, const std::string& pair) {
    std::string t = "<r xmlns:a='urn:u' xmlns:c='urn:v'><e xmlns:b='urn:u'";
    for (int i = 0; i < count; ++i) t += " a:n" + std::to_string(i) + "='v' c:n" + std::to_string(i) + "='w'";
    return Core::FromUtf8(t + pair + "/></r>");
  };
  auto error = [&](const Core::String& text) -> std::string {
    try {
      Parse(trees, text);
      return "";
    } catch (const Sxp::CParseException& e) {
      return Core::ToUtf8(e.GetMessage());
    }
  };
  for (int count : {0, 1, 7, 8, 9, 500}) {
    EXPECT_EQ(error(tag(count, " b:x='1' x='2' c:x='3'")), "") << count;
    EXPECT_EQ(error(tag(count, " a:x='1' b:x='2'")).substr(0, 23), "Attribute written twice") << count;
    if (count > 0) {
      EXPECT_EQ(error(tag(count, " b:n0='1'")).substr(0, 23), "Attribute written twice") << count;
      EXPECT_EQ(error(tag(count, " b:n" + std::to_string(count - 1) + "='1'")).substr(0, 23),
                "Attribute written twice")
          << count;
    }
  }
  EXPECT_EQ(error(u"<r xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'/>").substr(0, 23), "Attribute written twice");
  EXPECT_EQ(error(u"<r xmlns:a='urn:u'><e xmlns:a='urn:v' xmlns:b='urn:u' a:x='1' b:x='2'/></r>"), "");
}

// A parse that only places nodes makes and numbers them as a full one does,
// at the same places, while it gives its records back: whitespace kept and
// dropped by xml:space, texts of every kind, a start tag too big for its
// block, nesting deeper than a block holds.
TEST(ParsedTree, APlacingParseNumbersAndPlacesAsAFullOne) {
  Core::String text =
      u"<!DOCTYPE r [<!-- in the subset --><?subset pi?>]>\n"
      u"<r xmlns='urn:d' xmlns:p='urn:p'>\n  <p:e a='1' p:b='x y'>x&amp;y<![CDATA[<z>]]>\n</p:e>\n"
      u"  <s xml:space='preserve'>\n  <t>  </t>\n  <t xml:space='default'> <u> </u> </t> </s>\n"
      u"  <!--c--> <?pi data?>\n <e>  </e>";
  Core::String wide = u"<w";
  for (int i = 0; i < 3000; ++i) wide += u" a" + Core::FromUtf8(std::to_string(i)) + u"='v'";
  text += wide + u">\n<v/> </w>";
  for (int i = 0; i < 2000; ++i) text += u"<d>\n ";
  text += u"deep<x/>";
  for (int i = 0; i < 2000; ++i) text += u" </d>";
  for (int i = 0; i < 2000; ++i) text += u"<f g='1'>t<!--c--> <?p?></f>\n";
  text += u"</r>";

  Core::XInterface<Xslt::CSpaceHandler> rules(new XsltPrivate::CStylesheetSpaceHandler());
  for (Xslt::CSpaceHandler* space : {static_cast<Xslt::CSpaceHandler*>(nullptr), rules.Get()}) {
    SCOPED_TRACE(space ? "whitespace stripped" : "whitespace kept");
    KeltoTest::CTreeFixture trees;
    Core::XInterface<KeltoTest::CRecordingLocationHandler> full(new KeltoTest::CRecordingLocationHandler());
    Core::XInterface<KeltoTest::CRecordingLocationHandler> placed(new KeltoTest::CRecordingLocationHandler());
    XNode built = Parse(trees, text, space, full.Get());
    XNode placing = Parse(trees, text, space, placed.Get(), true);
    ASSERT_EQ(placed->records.size(), full->records.size());
    ASSERT_EQ(placed->createdTypes, full->createdTypes);
    for (size_t i = 0; i < full->records.size(); ++i) {
      const auto& a = full->records[i];
      const auto& b = placed->records[i];
      ASSERT_EQ(std::make_tuple(a.position.nodeIndex, a.line, a.column),
                std::make_tuple(b.position.nodeIndex, b.line, b.column))
          << "record " << i;
    }
    EXPECT_GT(full->records.size(), 10000u);
  }
  // The records given back leave room for the next: a flat document takes
  // a block or two, where the full tree takes many.
  Core::String flat = u"<r>";
  for (int i = 0; i < 20000; ++i) flat += u"<f g='1'>t<!--c--> <?p?></f>\n";
  flat += u"</r>";
  KeltoTest::CTreeFixture trees;
  XNode built = Parse(trees, flat);
  XNode placing = Parse(trees, flat, nullptr, nullptr, true);
  EXPECT_LE(static_cast<Dom::CDocumentNode*>(placing.Get())->store->nodeBlocks.size(), 2u);
  EXPECT_GT(static_cast<Dom::CDocumentNode*>(built.Get())->store->nodeBlocks.size(), 4u);
}

} // namespace
