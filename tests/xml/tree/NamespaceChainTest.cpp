// Scopes that refer to their parent's declarations: a document pays for the
// declarations it writes, not for every element times the prefixes in scope,
// and the namespace nodes of every element keep their order.
#include <gtest/gtest.h>

#include <string>

#include "core/StringStream.h"
#include "support/TreeFixture.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/DocumentStore.h"
#include "xml/tree/NamespaceScope.h"

namespace {

using Core::String;
using Dom::XNode;

// Turns an integer into a String through its decimal UTF-8 form; the tests use it for prefix
// names, URIs and the ordinals in listings.
String Num(int i) { return Core::FromUtf8(std::to_string(i)); }

// Sends the text through the real parser into a builder from the fixture, so the builder fills doc
// from parser events rather than through trees.Build. A parse error becomes a fatal gtest failure
// with its message and line, but FAIL() returns only from Parse, so the calling test still runs
// its own checks.
void Parse(KeltoTest::CTreeFixture& trees, XNode& doc, Core::StringView text) {
  auto builder = trees.NewBuilder(doc);
  XmlParserPrivate::CParserFactory factory;
  auto parser = factory.CreateParser();
  parser->SetDocumentHandler(builder);
  Core::XInterface<XmlParserPrivate::CInputSource> source(new XmlParserPrivate::CInputSource());
  source->SetSystemId(u"file:///ns.xml");
  source->SetCharacterStream(Core::XInterface<Core::IUnicodeStream>(new Core::CStringStream(text)));
  try {
    parser->ParseInputSource(source.Get());
  } catch (const Sxp::CParseException& e) {
    FAIL() << Core::ToUtf8(e.GetMessage()) << " at line " << e.GetLineNumber();
  }
}

// The handle must hold the document node itself, because the cast is not checked; the tests read
// its store to measure the bytes its arena has used.
Dom::CDocumentStore* StoreOf(const XNode& doc) { return static_cast<Dom::CDocumentNode*>(doc.Get())->store; }

// Opens a root tag declaring p0..p(n-1), bound to urn:0..urn:(n-1); for 2 it gives <r
// xmlns:p0='urn:0' xmlns:p1='urn:1'>. The caller appends the content and </r>.
String RootWithPrefixes(int prefixes) {
  String d = u"<r";
  for (int i = 0; i < prefixes; ++i) d += u" xmlns:p" + Num(i) + u"='urn:" + Num(i) + u"'";
  return d + u">";
}

// Serialisers that repeat the default namespace on every element under a
// root of many prefixes: the scopes take a few hundred bytes an element.
TEST(NamespaceChain, RepeatedDefaultNamespaceUnderManyPrefixes) {
  // Many prefixes with fewer elements, and few prefixes with more: 300 x 20000 and 30 x 50000.
  struct {
    int prefixes;
    int elements;
  } cases[] = {{300, 20000}, {30, 50000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefixes);
    KeltoTest::CTreeFixture trees;
    XNode doc;
    String text = RootWithPrefixes(c.prefixes);
    // Each e redeclares the default namespace, so each needs a scope of its own, while f and its
    // attribute use p1 and p2 from the root; both cases declare at least three prefixes.
    for (int i = 0; i < c.elements; ++i) text += u"<e xmlns='urn:e'><p1:f p2:a='x'/></e>";
    text += u"</r>";
    Parse(trees, doc, text);
    Dom::CNode* r = doc->GetDocumentElement().Get();
    int elements = 0;
    for (Dom::CNode* e = r->FirstChild(); e; e = e->NextSibling()) {
      ++elements;
      // Checks only the 1st, 998th, 1995th and so on, and the last element, so both ends are
      // covered without asserting on every element.
      if (elements % 997 != 1 && e->NextSibling()) continue;
      EXPECT_EQ(e->GetNamespaceURI(), u"urn:e");
      // The xml entry and the default-namespace entry come on top of the root's prefixes: 30
      // prefixes give 32.
      EXPECT_EQ(e->GetNamespaces()->GetLength(), c.prefixes + 2);
      Dom::CNode* f = e->FirstChild();
      EXPECT_EQ(f->GetNamespaceURI(), u"urn:1");
      EXPECT_EQ(f->AttributeAt(0)->GetNamespaceURI(), u"urn:2");
      // f declares nothing, yet its map carries e's default namespace under the empty name.
      EXPECT_EQ(f->GetNamespaces()->GetNamedItem(u"")->GetNodeValue(), u"urn:e");
    }
    // Confirms the sibling walk met every element; the memory bound after it allows, for 30
    // prefixes and 50000 elements, 50000 * 256 + 30 * 1024 = 12,830,720 bytes.
    EXPECT_EQ(elements, c.elements);
    // Names, scopes and their lookups; the copies of the root's scope alone
    // would take hundreds of megabytes.
    EXPECT_LT(StoreOf(doc)->arena.GetUsedBytes(), size_t(c.elements) * 256 + size_t(c.prefixes) * 1024);
  }
}

// The default namespace declared on every level of a deep tree (deeper than
// the parser takes: the builder alone), a prefix added on every thousandth,
// and names of prefixes from the root on every level: no lookup walks the
// levels one by one, nothing recurses per level, and the memory follows the
// declarations.
TEST(NamespaceChain, DeepNestingDeclaringOnEveryLevel) {
  // The tree is built with trees.Build, not Parse, so this depth never reaches the parser.
  constexpr int kDepth = 100000;
  KeltoTest::CTreeFixture trees;
  XNode doc;
  String text = RootWithPrefixes(50);
  for (int i = 0; i < kDepth; ++i) {
    // Level i binds the default namespace to urn:(i % 3), and levels 0, 1000, ..., 99000 also
    // declare n<i>, which makes 100 extra prefixes.
    text += u"<p7:e xmlns='urn:";
    text += Num(i % 3);
    text += i % 1000 == 0 ? u"' xmlns:n" + Num(i) + u"='urn:n'>" : String(u"'>");
  }
  // The leaf resolves its own name through the default namespace and its attribute through p9 from
  // the root.
  text += u"<leaf p9:a='1'/>";
  for (int i = 0; i < kDepth; ++i) text += u"</p7:e>";
  text += u"</r>";
  doc = trees.Build(text);
  Dom::CNode* e = doc->GetDocumentElement().Get();
  // Descending kDepth first children from the root reaches the deepest p7:e; p7 is bound only on
  // the root.
  for (int i = 0; i < kDepth; ++i) e = e->FirstChild();
  ASSERT_EQ(e->GetNodeName(), u"p7:e");
  EXPECT_EQ(e->GetNamespaceURI(), u"urn:7");
  Dom::CNode* leaf = e->FirstChild();
  // The deepest level is i = 99999, and 99999 % 3 = 0, so the leaf expects urn:0.
  EXPECT_EQ(leaf->GetNamespaceURI(), u"urn:" + Num((kDepth - 1) % 3));
  EXPECT_EQ(leaf->AttributeAt(0)->GetNamespaceURI(), u"urn:9");
  Dom::XNamedNodeMap map = leaf->GetNamespaces();
  // xml, the default entry, 50 root prefixes and 100 n prefixes give 152 entries.
  EXPECT_EQ(map->GetLength(), 52 + kDepth / 1000);
  EXPECT_EQ(map->GetNamedItem(u"n0")->GetNodeValue(), u"urn:n");
  // Each entry must come strictly before the next in document order.
  for (int32_t i = 1; i < map->GetLength(); ++i)
    EXPECT_EQ(Dom::CompareDocumentOrder(map->Item(i - 1).Get(), map->Item(i).Get()), -1);
  // The bound is 100000 * 256 = 25,600,000 bytes for a tree of 100000 declaring levels.
  EXPECT_LT(StoreOf(doc)->arena.GetUsedBytes(), size_t(kDepth) * 256);
}

// Every element's namespace nodes as prefix=URI@ordinal, in map order, with
// redeclared, undeclared (xmlns="") and shadowed prefixes, and elements that
// declare nothing under ones that do.
String Listing(const Dom::CNode* node) {
  String out;
  // Walks a sibling run and recurses once per level through FirstChild; non-element nodes are
  // skipped.
  for (const Dom::CNode* e = node; e; e = e->NextSibling()) {
    if (e->GetNodeType() != Dom::ELEMENT_NODE) continue;
    out += e->GetNodeName() + u":";
    Dom::XNamedNodeMap map = e->GetNamespaces();
    for (int32_t i = 0; i < map->GetLength(); ++i) {
      XNode ns = map->Item(i);
      out += u" " + ns->GetNodeName() + u"=" + ns->GetNodeValue();
      // The cast gives access to the ordinal, which the listing prints after "@".
      auto* raw = static_cast<const Dom::CNamespaceNode*>(ns.Get());
      out += u"@" + Num(raw->ordinal);
      // "!" marks an entry whose parent is not the element being listed; no expected string
      // contains one.
      if (raw->Parent() != e) out += u"!";
      XNode named = map->GetNamedItem(ns->GetNodeName());
      // "?" marks an entry whose name lookup returns a node with another order key; no expected
      // string contains one either.
      if (named->GetOrderKey() != ns->GetOrderKey()) out += u"?";
    }
    out += u"\n";
    out += Listing(e->FirstChild());
  }
  return out;
}

TEST(NamespaceChain, NamespaceNodesKeepTheirOrder) {
  // The expected lines show the rules: a redeclared prefix keeps its ordinal (fo stays @4 in f),
  // xmlns='' leaves the @2 entry with an empty value, and a sibling never sees a prefix declared
  // under another branch.
  struct {
    const char16_t* markup;
    const char16_t* expected;
  } cases[] = {
      {u"<r xmlns='urn:d' xmlns:a='urn:a'><e xmlns=''><f xmlns:a='urn:a2'><g/></f></e><h xmlns='urn:d2'/></r>",
       u"r: xml=http://www.w3.org/XML/1998/namespace@1 =urn:d@2 a=urn:a@3\n"
       u"e: xml=http://www.w3.org/XML/1998/namespace@1 =@2 a=urn:a@3\n"
       u"f: xml=http://www.w3.org/XML/1998/namespace@1 =@2 a=urn:a2@3\n"
       u"g: xml=http://www.w3.org/XML/1998/namespace@1 =@2 a=urn:a2@3\n"
       u"h: xml=http://www.w3.org/XML/1998/namespace@1 =urn:d2@2 a=urn:a@3\n"},
      {u"<r xmlns:xsl='urn:xsl' xmlns:fo='urn:fo' xmlns:a='urn:a'><e xmlns:b='urn:b' xmlns:c='urn:c' xmlns:d='urn:d'>"
       u"<f xmlns:fo='urn:fo2' xmlns:e='urn:e'/><g xmlns:aj='urn:aj' xmlns:ba='urn:ba'><h xmlns:aj='urn:aj2'/></g></e></r>",
       u"r: xml=http://www.w3.org/XML/1998/namespace@1 =@2 xsl=urn:xsl@3 fo=urn:fo@4 a=urn:a@5\n"
       u"e: xml=http://www.w3.org/XML/1998/namespace@1 =@2 xsl=urn:xsl@3 fo=urn:fo@4 a=urn:a@5 b=urn:b@6 c=urn:c@7 d=urn:d@8\n"
       u"f: xml=http://www.w3.org/XML/1998/namespace@1 =@2 xsl=urn:xsl@3 fo=urn:fo2@4 a=urn:a@5 b=urn:b@6 c=urn:c@7 d=urn:d@8 e=urn:e@9\n"
       u"g: xml=http://www.w3.org/XML/1998/namespace@1 =@2 xsl=urn:xsl@3 fo=urn:fo@4 a=urn:a@5 b=urn:b@6 c=urn:c@7 d=urn:d@8 aj=urn:aj@9 ba=urn:ba@10\n"
       u"h: xml=http://www.w3.org/XML/1998/namespace@1 =@2 xsl=urn:xsl@3 fo=urn:fo@4 a=urn:a@5 b=urn:b@6 c=urn:c@7 d=urn:d@8 aj=urn:aj2@9 ba=urn:ba@10\n"},
      {u"<r xmlns:p0='0' xmlns:p1='1' xmlns:p2='2' xmlns:p3='3' xmlns:p4='4' xmlns:p5='5' xmlns:p6='6' xmlns:p7='7'"
       u" xmlns:p8='8' xmlns:p9='9'><e xmlns:q='q' xmlns:s='s' xmlns:p3='x'><f xmlns:t='t'><g xmlns=''/></f></e>"
       u"<e2 xmlns:bj='bj' xmlns:ca='ca' xmlns:p1='y'><f2 xmlns='d'><g2 xmlns:u='u' xmlns:v='v' xmlns:w='w'/></f2></e2></r>",
       u"r: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12\n"
       u"e: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=x@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 q=q@13 s=s@14\n"
       u"f: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=x@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 q=q@13 s=s@14 t=t@15\n"
       u"g: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=x@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 q=q@13 s=s@14 t=t@15\n"
       u"e2: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=y@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 bj=bj@13 ca=ca@14\n"
       u"f2: xml=http://www.w3.org/XML/1998/namespace@1 =d@2 p0=0@3 p1=y@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 bj=bj@13 ca=ca@14\n"
       u"g2: xml=http://www.w3.org/XML/1998/namespace@1 =d@2 p0=0@3 p1=y@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 p9=9@12 bj=bj@13 ca=ca@14 u=u@15 v=v@16 w=w@17\n"},
      {u"<a xmlns:x='1'><b xmlns:y='2'><c xmlns:x='3'><d xmlns:z='4' xmlns:y='5'><e xmlns=''/></d></c></b></a>",
       u"a: xml=http://www.w3.org/XML/1998/namespace@1 =@2 x=1@3\n"
       u"b: xml=http://www.w3.org/XML/1998/namespace@1 =@2 x=1@3 y=2@4\n"
       u"c: xml=http://www.w3.org/XML/1998/namespace@1 =@2 x=3@3 y=2@4\n"
       u"d: xml=http://www.w3.org/XML/1998/namespace@1 =@2 x=3@3 y=5@4 z=4@5\n"
       u"e: xml=http://www.w3.org/XML/1998/namespace@1 =@2 x=3@3 y=5@4 z=4@5\n"},
      {u"<r xmlns:p0='0' xmlns:p1='1' xmlns:p2='2' xmlns:p3='3' xmlns:p4='4' xmlns:p5='5' xmlns:p6='6' xmlns:p7='7'"
       u" xmlns:p8='8'><e xmlns:aj='1' xmlns:ba='2' xmlns:bj='3' xmlns=''><f xmlns:ca='4' xmlns:p4='x'/></e></r>",
       u"r: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11\n"
       u"e: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=3@6 p4=4@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 aj=1@12 ba=2@13 bj=3@14\n"
       u"f: xml=http://www.w3.org/XML/1998/namespace@1 =@2 p0=0@3 p1=1@4 p2=2@5 p3=3@6 p4=x@7 p5=5@8 p6=6@9 p7=7@10 p8=8@11 aj=1@12 ba=2@13 bj=3@14 ca=4@15\n"},
  };
  for (const auto& c : cases) {
    KeltoTest::CTreeFixture trees;
    XNode doc = trees.Build(c.markup);
    // The listing starts at the document's first child, so it covers the root and everything below
    // it.
    EXPECT_EQ(Listing(doc->FirstChild()), String(c.expected));
  }
}

} // namespace
