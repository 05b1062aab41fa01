/*
 * Tests CStaticContext by loading stylesheet text into a CStylesheetFixture and building the
 * context of one element with ContextOf or RootContext. The tests check how the element is
 * classified, forwards-compatible mode and version, inherited prefix lists, the typed attribute
 * readers, URI resolution and how namespace maps are shared. Errors are caught with f.Catch as a
 * CError, and the test compares its code, arguments and node name. The table-driven tests build a
 * new fixture for every case, so no loaded document carries over.
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/CompilerFixture.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/StaticContext.h"

namespace {

using namespace CompilerTest;
using Core::String;
using Core::XInterface;
using XsltPrivate::CStaticContext;

// Each case names the element whose context is read. The kind letter maps to the three
// Is...Element predicates, so exactly one of them must be true.
TEST(StaticContext, ClassificationAndForwardsCompatibleMode) {
  struct Case {
    const char16_t* stylesheet;
    const char16_t* element;  // null: the root
    bool forwardsCompatible;
    const char16_t* version;  // null: no version seen
    char kind;                // 'x' XSLT element, 'e' extension element, 'l' literal result element
  } cases[] = {
      {u"<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template/></xsl:stylesheet>",
       u"xsl:template", true, u"1.1", 'x'},
      {u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template/></xsl:stylesheet>",
       u"xsl:template", false, u"1.0", 'x'},
      {u"<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>", nullptr, false, nullptr, 'x'},
      // A literal root without xsl:version sets no mode: the module reader
      // refuses it as no stylesheet.
      {u"<out/>", nullptr, false, nullptr, 'l'},
      {u"<out xsl:version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>", nullptr, false, u"1.0", 'l'},
      // A literal result element's xsl:version governs its subtree only; an
      // XSLT instruction takes no version (error 41, InstructionCompileTest).
      {u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template>"
       u"<r xsl:version='2.0'><xsl:if/></r><xsl:if/></xsl:template></xsl:stylesheet>",
       u"xsl:if", true, u"2.0", 'x'},
      // An element of a namespace it designates itself is an extension element.
      {u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template>"
       u"<e:do xmlns:e='urn:e' xsl:extension-element-prefixes='e'/></xsl:template></xsl:stylesheet>",
       u"e:do", false, u"1.0", 'e'},
      {u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:e='urn:e' "
       u"extension-element-prefixes='e'><xsl:template><e:do/></xsl:template></xsl:stylesheet>",
       u"e:do", false, u"1.0", 'e'},
      {u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:e='urn:e'>"
       u"<xsl:template><e:do/></xsl:template></xsl:stylesheet>",
       u"e:do", false, u"1.0", 'l'},
  };
  // In the case with xsl:version='2.0' on r, the expected values (forwards-compatible, version
  // 2.0) show that the xsl:if found is the one inside r. The outer xsl:if would see only the
  // stylesheet's 1.0.
  for (const Case& c : cases) {
    CStylesheetFixture f;
    Dom::XNode doc = f.Load(c.stylesheet);
    XInterface<CStaticContext> context = f.ContextOf(doc, f.Find(doc, c.element));
    SCOPED_TRACE(Utf8(c.stylesheet));
    EXPECT_EQ(context->IsForwardsCompatible(), c.forwardsCompatible);
    // HasVersion must be false exactly when the case has no version, and GetVersion is compared
    // only when one is expected.
    EXPECT_EQ(context->HasVersion(), c.version != nullptr);
    if (c.version) {
      EXPECT_EQ(Utf8(context->GetVersion()), Utf8(c.version));
    }
    EXPECT_EQ(context->IsXsltElement(), c.kind == 'x');
    EXPECT_EQ(context->IsExtensionElement(), c.kind == 'e');
    EXPECT_EQ(context->IsLiteralResultElement(), c.kind == 'l');
  }
}

// Copies the array into a vector in index order, so that whole prefix lists compare with one
// EXPECT_EQ.
std::vector<String> Uris(const XsltPrivate::CNamespaceUriArray& list) {
  std::vector<String> uris;
  for (int32_t i = 0; i < list.GetCount(); ++i) uris.push_back(list.GetAt(i));
  return uris;
}

// Lists are inherited and then extended in attribute order. The root excludes urn:a, and r adds
// urn:b and the undeclared default as the empty URI, giving a, b, "". The child s gets r's list
// unchanged, while r's sibling t sees only the root's.
TEST(StaticContext, PrefixListsAreInheritedAndExtended) {
  CStylesheetFixture f;
  Dom::XNode doc = f.Load(
      Stylesheet(u"<xsl:template><r xsl:exclude-result-prefixes='b  #default'><s/></r><t/></xsl:template>",
                 u"xmlns:a='urn:a' xmlns:b='urn:b' exclude-result-prefixes='a'"));
  XInterface<CStaticContext> root = f.RootContext(doc);
  XInterface<CStaticContext> r = f.ContextOf(doc, u"r");
  XInterface<CStaticContext> s = f.ContextOf(doc, u"s");
  XInterface<CStaticContext> t = f.ContextOf(doc, u"t");
  EXPECT_EQ(Uris(*root->GetExcludedNamespaces()), (std::vector<String>{u"urn:a"}));
  // Two spaces between the prefixes; no default namespace declared.
  EXPECT_EQ(Uris(*r->GetExcludedNamespaces()), (std::vector<String>{u"urn:a", u"urn:b", u""}));
  EXPECT_EQ(Uris(*s->GetExcludedNamespaces()), Uris(*r->GetExcludedNamespaces()));
  EXPECT_EQ(Uris(*t->GetExcludedNamespaces()), (std::vector<String>{u"urn:a"}));

  // An exclude-result-prefixes token that is no declared prefix raises error 9 at the element
  // carrying the list, with the token as arg1.
  CError e = f.Catch([&] {
    Dom::XNode bad = f.Load(Stylesheet(u"", u"exclude-result-prefixes='nope'"));
    f.RootContext(bad);
  });
  EXPECT_EQ(e.code, 9);
  EXPECT_EQ(Utf8(e.arg1), "nope");
  EXPECT_EQ(Utf8(e.nodeName), "xsl:stylesheet");
}

// A token that is neither a declared prefix nor "#default" is a value 1.0
// does not allow: an error outside forwards-compatible mode; inside it the
// whole attribute is ignored, its other tokens with it.
TEST(StaticContext, PrefixListTokensThatNameNoPrefix) {
  struct Case {
    const char16_t* version;       // of the stylesheet
    const char16_t* lreVersion;    // xsl:version of the literal r, or null
    bool onLiteral;                // the list is on r, else on the stylesheet
    bool extension;                // extension-element-prefixes, else exclude-result-prefixes
    const char16_t* token;
  } cases[] = {
      {u"2.0", nullptr, false, false, u"#all"},
      {u"2.0", nullptr, false, true, u"p:q"},
      {u"2.0", nullptr, false, false, u"#defaultBad"},
      {u"2.0", nullptr, false, true, u"nope"},
      {u"2.0", nullptr, true, false, u"#all"},
      {u"2.0", nullptr, true, true, u"#defaultBad"},
      {u"1.0", u"2.0", true, false, u"p:q"},
      {u"1.0", u"2.0", true, true, u"#all"},
      {u"1.0", nullptr, false, false, u"#all"},
      {u"1.0", nullptr, false, true, u"p:q"},
      {u"1.0", nullptr, true, false, u"#defaultBad"},
      {u"1.0", nullptr, true, true, u"nope"},
      {u"2.0", u"1.0", true, false, u"#all"},
      {u"2.0", u"1.0", true, true, u"p:q"},
  };
  // Builds the literal x:r, which always declares a and a default namespace. The list goes either
  // on r (as xsl:...) or on the stylesheet together with its own a declaration.
  for (const Case& c : cases) {
    String attribute = c.extension ? u"extension-element-prefixes" : u"exclude-result-prefixes";
    String list = attribute + u"='a " + c.token + u" #default'";
    String literal = u"<x:r xmlns:x='urn:x' xmlns:a='urn:a' xmlns='urn:d'";
    if (c.lreVersion) literal += String(u" xsl:version='") + c.lreVersion + u"'";
    if (c.onLiteral) literal += u" xsl:" + list;
    literal += u"/>";
    String text = Stylesheet(u"<xsl:template>" + literal + u"</xsl:template>",
                             c.onLiteral ? String(u"xmlns:p='urn:p'") : u"xmlns:p='urn:p' xmlns:a='urn:a' " + list,
                             c.version);
    SCOPED_TRACE(Utf8(text));
    // Only the version in scope where the list stands decides the mode: r's xsl:version when the
    // list is on r, otherwise the stylesheet's. Any value other than "1.0" counts as
    // forwards-compatible. For example, {2.0, 1.0, on r} is not forwards and expects error 9,
    // while {1.0, 2.0, on r} is forwards.
    bool forwards = String(c.lreVersion && c.onLiteral ? c.lreVersion : c.version) != u"1.0";
    CStylesheetFixture f;
    Dom::XNode doc = f.Load(text);
    if (!forwards) {
      CError e = f.Catch([&] { f.ContextOf(doc, u"x:r"); });
      EXPECT_EQ(e.code, 9);
      EXPECT_EQ(Utf8(e.arg1), Utf8(c.token));
      continue;
    }
    XInterface<CStaticContext> r = f.ContextOf(doc, u"x:r");
    EXPECT_TRUE(r->IsLiteralResultElement());
    // The whole attribute is dropped in forwards mode, so even the valid a and #default leave no
    // entry and the list is empty.
    EXPECT_EQ(Uris(*(c.extension ? r->GetExtensionNamespaces() : r->GetExcludedNamespaces())), std::vector<String>{});
  }
}

TEST(StaticContext, AttributeReaders) {
  CStylesheetFixture f;
  // Forwards-compatible, so that xsl:output may carry the attributes the
  // readers are tried on.
  Dom::XNode doc = f.Load(Stylesheet(
      u"<xsl:output indent='yes ' standalone='no' method='p:m' n='12.5' bad='1e3' tokens=' a\tb\n c '"
      u" names='p:x y' xsl:use-attribute-sets='p:s d'/>",
      u"xmlns:p='urn:p' xmlns='urn:default'", u"1.1"));
  // The stylesheet is version 1.1, so this context is forwards-compatible.
  XInterface<CStaticContext> c = f.ContextOf(doc, u"xsl:output");

  // Forwards-compatible mode ignores a value 1.0 does not allow only where
  // the attribute is optional.
  EXPECT_TRUE(c->GetYesNoAttribute(u"indent", true));
  // The same bad value comes back as whichever default is passed, which shows it is ignored rather
  // than parsed.
  EXPECT_FALSE(c->GetYesNoAttribute(u"indent", false));
  // The third argument makes the attribute required, so the ignored value becomes error 6 with the
  // attribute name and its raw text.
  CError e = f.Catch([&] { c->GetYesNoAttribute(u"indent", false, true); });
  EXPECT_EQ(e.code, 6);  // a trailing space is no "yes"
  EXPECT_EQ(Utf8(e.arg1), "indent");
  EXPECT_EQ(Utf8(e.arg2), "yes ");
  EXPECT_EQ(Utf8(e.nodeName), "xsl:output");
  // A valid "no" overrides the default true, and an absent attribute returns the default.
  EXPECT_FALSE(c->GetYesNoAttribute(u"standalone", true));
  EXPECT_TRUE(c->GetYesNoAttribute(u"absent", true));

  String value;
  // A required attribute that is absent is error 5 naming it.
  e = f.Catch([&] { c->GetAttribute(u"href", value, true); });
  EXPECT_EQ(e.code, 5);
  EXPECT_EQ(Utf8(e.arg1), "href");
  EXPECT_EQ(Utf8(c->GetAttributeOrDefault(u"absent", u"dflt")), "dflt");

  double number = -1;
  // The number reader returns true only on a successful parse. An optional unparseable value
  // ("1e3") returns false and leaves the target untouched. A required one sets it to 0 before
  // throwing error 6. An absent attribute keeps the old value (7).
  EXPECT_TRUE(c->GetNumberAttribute(u"n", number));
  EXPECT_EQ(number, 12.5);
  EXPECT_FALSE(c->GetNumberAttribute(u"bad", number));
  EXPECT_EQ(number, 12.5);
  e = f.Catch([&] { c->GetNumberAttribute(u"bad", number, true); });
  EXPECT_EQ(e.code, 6);
  EXPECT_EQ(number, 0);
  number = 7;
  EXPECT_FALSE(c->GetNumberAttribute(u"absent", number));
  EXPECT_EQ(number, 7);

  // The item table ends at the null entry. "p:m" matches no item, so the optional read returns the
  // default 0, the required read throws error 6, and an absent attribute gives its default 2.
  static const XsltPrivate::CEnumItem methods[] = {{u"xml", 1}, {u"html", 2}, {nullptr, 0}};
  EXPECT_EQ(c->GetEnumAttribute(u"method", methods, 0), 0);
  e = f.Catch([&] { c->GetEnumAttribute(u"method", methods, 0, true); });
  EXPECT_EQ(e.code, 6);
  EXPECT_EQ(c->GetEnumAttribute(u"absent", methods, 2), 2);

  std::vector<String> tokens;
  // Tokens split on space, tab and newline, with leading and trailing whitespace dropped: " a\tb\n
  // c " gives a, b, c.
  EXPECT_TRUE(c->GetTokenListAttribute(u"tokens", tokens));
  EXPECT_EQ(tokens, (std::vector<String>{u"a", u"b", u"c"}));

  // A prefixed QName takes its prefix's URI; an unprefixed one the empty URI
  // unless the default namespace is asked for.
  std::vector<XInterface<XsltPrivate::CExpandedName>> names;
  EXPECT_TRUE(c->GetQNameListAttribute(u"names", names, false));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0]->Equals(u"urn:p", u"x"));
  EXPECT_TRUE(names[1]->Equals(u"", u"y"));
  // The second call reuses names and still yields two entries, so the list is replaced, not
  // appended to. With true, the unprefixed "d" takes the default namespace urn:default.
  EXPECT_TRUE(c->GetXsltQNameListAttribute(u"use-attribute-sets", names, true));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0]->Equals(u"urn:p", u"s"));
  EXPECT_TRUE(names[1]->Equals(u"urn:default", u"d"));
  // A single QName resolves the same way. An absent attribute gives a null pointer rather than an
  // error.
  XInterface<XsltPrivate::CExpandedName> method = c->GetQNameAttribute(u"method", false);
  EXPECT_TRUE(method->Equals(u"urn:p", u"m"));
  EXPECT_FALSE(c->GetQNameAttribute(u"absent", false));

  // An undeclared prefix is error 9 naming only the prefix. #default resolves to the declared
  // default namespace, and "xml" resolves without any declaration.
  e = f.Catch([&] { c->ResolveQName(u"q:name", false); });
  EXPECT_EQ(e.code, 9);
  EXPECT_EQ(Utf8(e.arg1), "q");
  EXPECT_EQ(Utf8(c->ResolvePrefix(u"#default")), "urn:default");
  EXPECT_EQ(Utf8(c->ResolvePrefix(u"xml")), "http://www.w3.org/XML/1998/namespace");
}

// A relative href is resolved against the fixture's base URI, so "lib/b.xsl" lands under /d/. An
// absolute href is returned as written.
TEST(StaticContext, UriAttributes) {
  CStylesheetFixture f;
  Dom::XNode doc = f.Load(Stylesheet(
      u"<xsl:import href='lib/b.xsl'/><xsl:include href='file://localhost/e/c.xsl'/><xsl:import href='%zz'/>"));
  String uri;
  EXPECT_TRUE(f.ContextOf(doc, u"xsl:import")->GetUriAttribute(u"href", uri));
  EXPECT_EQ(Utf8(uri), "file://localhost/d/lib/b.xsl");
  EXPECT_TRUE(f.ContextOf(doc, u"xsl:include")->GetUriAttribute(u"href", uri));
  EXPECT_EQ(Utf8(uri), "file://localhost/e/c.xsl");

  // The third import is reached as the last child because looking it up by name would find the
  // first. Its "%zz" is not a valid percent-escape and gives error 17.
  XInterface<CStaticContext> bad = f.ContextOf(doc, doc->GetDocumentElement()->LastChild());
  EXPECT_EQ(f.Catch([&] { bad->GetUriAttribute(u"href", uri); }).code, 17);
  // With no base URI a relative href cannot be resolved: error 18 carries the href as written.
  f.location->baseUri.clear();
  CError e = f.Catch([&] { f.ContextOf(doc, u"xsl:import")->GetUriAttribute(u"href", uri); });
  EXPECT_EQ(e.code, 18);
  EXPECT_EQ(Utf8(e.arg1), "lib/b.xsl");
}

// Contexts built down a chain of parents share the parent's map until an element declares a
// namespace. a declares none, so it reuses the template's map. b declares q, so it gets its own
// map, and q stays invisible from a's map while p from the stylesheet stays visible.
TEST(StaticContext, ElementsSharingDeclarationsShareOneNamespaceMap) {
  CStylesheetFixture f;
  Dom::XNode doc = f.Load(Stylesheet(u"<xsl:template><a><b xmlns:q='urn:q'/></a></xsl:template>", u"xmlns:p='urn:p'"));
  XInterface<CStaticContext> aAlone = f.ContextOf(doc, u"a");
  XsltPrivate::CNamespaceMap* a = aAlone->GetNamespaceMap();
  XInterface<CStaticContext> template_ = f.ContextOf(doc, u"xsl:template");
  XInterface<CStaticContext> aContext = new CStaticContext(*template_, f.Find(doc, u"a"));
  XInterface<CStaticContext> bContext = new CStaticContext(*aContext, f.Find(doc, u"b"));
  EXPECT_EQ(template_->GetNamespaceMap(), aContext->GetNamespaceMap());
  EXPECT_NE(aContext->GetNamespaceMap(), bContext->GetNamespaceMap());
  String uri;
  EXPECT_TRUE(bContext->GetNamespaceMap()->GetNamespaceUri(u"q", uri));
  EXPECT_EQ(Utf8(uri), "urn:q");
  EXPECT_FALSE(a->GetNamespaceUri(u"q", uri));
  EXPECT_TRUE(a->GetNamespaceUri(u"p", uri));
  // A text node's map is its element's.
  Dom::XNode text = f.Load(Stylesheet(u"<xsl:text xmlns:t='urn:t'>x</xsl:text>"));
  // A map built from a text node resolves through the enclosing element, so the t declared on
  // xsl:text is found.
  XsltPrivate::CNamespaceMap textMap(f.Find(text, u"xsl:text")->FirstChild());
  EXPECT_TRUE(textMap.GetNamespaceUri(u"t", uri));
}

} // namespace
