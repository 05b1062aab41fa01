/*
 * Checks the HTML serialiser by running event sequences through Serialise and comparing the exact
 * bytes it writes. The cases cover the META element added at the start of a head, end tags left
 * off for empty elements, boolean and URI attributes, raw script and style text, processing
 * instructions, document type declarations and option errors. Unprefixed names follow HTML rules
 * in any case, while a prefixed name falls back to XML rules. Most cases use NoIndent, so the only
 * line breaks in the expected text are the ones the writer always adds, such as the CRLF after
 * META.
 */
#include <gtest/gtest.h>

#include "tests/xml/writer/WriterTestSupport.h"
#include "xml/writer/HtmlOutputHandler.h"

namespace {

using namespace WriterTest;
using Html = XsltPrivate::CHtmlOutputHandler;

// Builds new options on each call so that no case changes another's; callers add encoding, version
// or media type on top.
Core::XInterface<Xslt::COutputOptions> NoIndent() {
  auto o = Core::Make<Xslt::COutputOptions>();
  o->SetIndent(false);
  return o;
}

// Nothing comes between the start and end events, so the name alone decides between "<br>",
// "<p></p>" and "<x:br/>".
void Empty(Xslt::COutputHandler& h, Core::StringView name) {
  h.StartElement(name, false, false);
  h.EndElement();
}

TEST(HtmlWriter, DocumentWithDefaults) {
  // No declaration, indentation on, META right after the head start tag.
  auto doc = [](Xslt::COutputHandler& h) {
    h.StartElement(u"html", false, false);
    h.StartElement(u"head", false, false);
    TextIn(u"title", u"T")(h);
    h.EndElement();
    h.StartElement(u"body", false, false);
    TextIn(u"p", u"x")(h);
    Empty(h, u"br");
    h.EndElement();
    h.EndElement();
  };
  // With the default options each level indents by two spaces after a CRLF, and the META line ends
  // in its own CRLF, so an empty line comes before title.
  EXPECT_EQ(Serialise<Html>(doc),
            "<html>\r\n  <head>\r\n    <META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
            "\r\n    <title>T</title>\r\n  </head>\r\n  <body>\r\n    <p>x</p>\r\n    <br>\r\n  </body>\r\n</html>");

  auto iso = NoIndent();
  iso->SetEncoding(u"iso-8859-1");
  iso->SetVersion(u"3.2");
  // The encoding is copied into the charset as it was given, and the upper-case HEAD still gets a
  // META, so head is matched without regard to case.
  EXPECT_EQ(Serialise<Html>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"HEAD", false, false);
                  h.EndElement();
                },
                iso.Get()),
            "<HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n</HEAD>");
  auto media = NoIndent();
  media->SetMediaType(u"application/xhtml+xml");
  // The media type takes the place of text/html in content, and the charset still defaults to
  // UTF-8.
  EXPECT_EQ(Serialise<Html>([](Xslt::COutputHandler& h) { TextIn(u"head", u"x")(h); }, media.Get()),
            "<head><META http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=UTF-8\">\r\nx</head>");
  // The media type is escaped as an attribute value, so the charset stays inside the attribute.
  auto quoted = NoIndent();
  quoted->SetMediaType(u"text/html; level=\"1\" & x");
  quoted->SetEncoding(u"ISO-8859-1");
  EXPECT_EQ(Serialise<Html>([](Xslt::COutputHandler& h) { Empty(h, u"head"); }, quoted.Get()),
            "<head><META http-equiv=\"Content-Type\" content=\"text/html; level=&quot;1&quot; &amp; x; "
            "charset=ISO-8859-1\">\r\n</head>");
  // Whatever closes the head start tag, the META element follows it at once.
  EXPECT_EQ(Serialise<Html>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"head", false, false);
                  h.Comment(u"c");
                  h.EndElement();
                },
                NoIndent().Get()),
            "<head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n<!--c--></head>");
  // A prefixed head is not HTML's.
  EXPECT_EQ(Serialise<Html>([](Xslt::COutputHandler& h) { Empty(h, u"x:head"); }, NoIndent().Get()), "<x:head/>");
}

// Only an unprefixed br or img, in any case, loses its end tag; a br with text keeps it, and a
// prefixed empty element becomes self-closing.
TEST(HtmlWriter, EmptyElements) {
  struct Case {
    Events events;
    const char* written;
  } cases[] = {
      {[](Xslt::COutputHandler& h) { Empty(h, u"br"); }, "<br>"},
      {[](Xslt::COutputHandler& h) { Empty(h, u"BR"); }, "<BR>"},
      {[](Xslt::COutputHandler& h) { Empty(h, u"x:br"); }, "<x:br/>"},
      {[](Xslt::COutputHandler& h) { Empty(h, u"p"); }, "<p></p>"},
      {TextIn(u"br", u"x"), "<br>x</br>"},
      {[](Xslt::COutputHandler& h) {
         h.StartElement(u"img", false, false);
         h.Attribute(u"src", u"a.png");
         h.EndElement();
       },
       "<img src=\"a.png\">"},
  };
  for (const auto& c : cases) EXPECT_EQ(Serialise<Html>(c.events, NoIndent().Get()), c.written);
}

// A selected attribute is written as its name alone whatever its value. In href and in the name of
// an anchor, é is written raw and wider characters are written as %-escaped UTF-8. In any
// attribute value "&{" and "<" stay raw, while ">" and a plain "&" become references.
TEST(HtmlWriter, Attributes) {
  struct Case {
    const char16_t* element;
    const char16_t* name;
    const char16_t* value;
    const char* written;
  } cases[] = {
      {u"option", u"selected", u"selected", "<option selected></option>"},
      {u"option", u"SELECTED", u"no", "<option SELECTED></option>"},
      {u"a", u"href", u"caf\u00E9 x", "<a href=\"caf\xC3\xA9 x\"></a>"},
      {u"a", u"HREF", u"/\u4E2D?q=\U0001F600&x", "<a HREF=\"/%E4%B8%AD?q=%F0%9F%98%80&amp;x\"></a>"},
      {u"a", u"title", u"\u4E2D", "<a title=\"\xE4\xB8\xAD\"></a>"},
      {u"a", u"title", u"&{x}; a<b>c \"q\"\n", "<a title=\"&{x}; a<b&gt;c &quot;q&quot;&#10;\"></a>"},
      {u"a", u"title", u"\t\r\n", "<a title=\"&#9;&#13;&#10;\"></a>"},
      {u"a", u"href", u"a\tb\r\n", "<a href=\"a&#9;b&#13;&#10;\"></a>"},
      // The name of an anchor is a URI attribute too, but no other element's.
      {u"a", u"name", u"\u3042 \u00E9", "<a name=\"%E3%81%82 \xC3\xA9\"></a>"},
      {u"A", u"NAME", u"\u3042", "<A NAME=\"%E3%81%82\"></A>"},
      {u"input", u"name", u"\u3042", "<input name=\"\xE3\x81\x82\">"},
      {u"ab", u"name", u"\u3042", "<ab name=\"\xE3\x81\x82\"></ab>"},
      {u"x:a", u"v", u"\t\r\n", "<x:a v=\"&#9;&#13;&#10;\"/>"},
      // Not an HTML element: XML rules.
      {u"x:a", u"selected", u"<&{", "<x:a selected=\"&lt;&amp;{\"/>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Serialise<Html>(
                  [&](Xslt::COutputHandler& h) {
                    h.StartElement(c.element, false, false);
                    h.Attribute(c.name, c.value);
                    h.EndElement();
                  },
                  NoIndent().Get()),
              c.written);
  }
  // A surrogate without its partner cannot be %-escaped.
  for (const char16_t* value : {u"\xD800", u"\xD800x", u"x\xDC00"}) {
    // The events end without EndElement, and each of the three values is expected to fail with
    // code 4.
    auto [code, message] = SerialiseError<Html>(
        [&](Xslt::COutputHandler& h) {
          h.StartElement(u"a", false, false);
          h.Attribute(u"href", value);
        },
        NoIndent().Get());
    EXPECT_EQ(code, 4);
  }
}

// The ISO-8859-1 encoding cannot hold the euro sign, so it becomes &#8364; even inside SCRIPT. In
// ordinary text, CR becomes &#13; while LF and tab stay raw.
TEST(HtmlWriter, TextScriptAndProcessingInstructions) {
  auto iso = NoIndent();
  iso->SetEncoding(u"ISO-8859-1");
  EXPECT_EQ(Serialise<Html>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"div", false, false);
                  Text(h, u"a<b&c>\u20AC\r\n\t");
                  // A reference means nothing in script: its CR stays raw.
                  TextIn(u"SCRIPT", u"if (a < b && c) x = '\u20AC';\r\n")(h);
                  TextIn(u"style", u"p > a {}")(h);
                  // An HTML processing instruction ends with ">" alone. Empty data drops the
                  // space, a "?>" in the data gets a space inserted, and a comment's hyphens are
                  // kept apart.
                  h.ProcessingInstruction(u"t", u"d");
                  h.ProcessingInstruction(u"t", u"");
                  h.ProcessingInstruction(u"t", u"a?>b");
                  h.Comment(u"c--");
                  h.EndElement();
                },
                iso.Get()),
            "<div>a&lt;b&amp;c&gt;&#8364;&#13;\n\t<SCRIPT>if (a < b && c) x = '&#8364;';\r\n</SCRIPT><style>p > a {}</style>"
            "<?t d><?t><?t a? >b><!--c- - --></div>");
}

// CDATA sections belong to the xml method: a browser reads one in HTML as a
// bogus comment. An element flagged for them gets its text escaped as usual.
TEST(HtmlWriter, NoCdataSections) {
  // The pre and x:code elements both ask for CDATA, but the "]]>" is still written as "]]&gt;" and
  // "&" as "&amp;".
  EXPECT_EQ(Serialise<Html>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"pre", false, true);
                  Text(h, u"a<b]]>");
                  h.StartElement(u"x:code", false, true);
                  Text(h, u"1 & 2");
                  h.EndElement();
                  h.EndElement();
                },
                NoIndent().Get()),
            "<pre>a&lt;b]]&gt;<x:code>1 &amp; 2</x:code></pre>");
}

// The root name in the declaration is always upper-case HTML, and a CRLF follows it. With neither
// identifier set, no declaration is written.
TEST(HtmlWriter, DocumentTypeDeclaration) {
  struct Case {
    const char16_t* publicId;
    const char16_t* systemId;
    const char* written;
  } cases[] = {
      {nullptr, nullptr, "<html></html>"},
      {u"-//W3C//DTD HTML 4.01//EN", nullptr, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html></html>"},
      {u"-//P", u"s.dtd", "<!DOCTYPE HTML PUBLIC \"-//P\" \"s.dtd\">\r\n<html></html>"},
      {nullptr, u"s.dtd", "<!DOCTYPE HTML SYSTEM \"s.dtd\">\r\n<html></html>"},
  };
  for (const auto& c : cases) {
    auto o = NoIndent();
    if (c.publicId) o->SetDoctypePublic(c.publicId);
    if (c.systemId) o->SetDoctypeSystem(c.systemId);
    EXPECT_EQ(Serialise<Html>([](Xslt::COutputHandler& h) { Empty(h, u"html"); }, o.Get()), c.written);
  }
}

// Here an encoding name that begins with a digit gives code 3 and an unknown but well-formed name
// gives an "Unsupported encoding" message. An element name the encoding cannot hold gives code 5.
TEST(HtmlWriter, OptionErrors) {
  auto doc = [](Xslt::COutputHandler& h) { Empty(h, u"br"); };
  auto bad = Core::Make<Xslt::COutputOptions>();
  bad->SetVersion(u"4 0");
  EXPECT_EQ(SerialiseError<Html>(doc, bad.Get()).first, 2);
  EXPECT_EQ(SerialiseError<Html>(doc, Encoding(u"9bit").Get()).first, 3);
  EXPECT_EQ(SerialiseError<Html>(doc, Encoding(u"latin1").Get()).second, u"Unsupported encoding: 'latin1'");
  EXPECT_EQ(SerialiseError<Html>([](Xslt::COutputHandler& h) { Empty(h, u"\u20AC"); },
                                 Encoding(u"ISO-8859-1").Get())
                .first,
            5);
}

} // namespace
