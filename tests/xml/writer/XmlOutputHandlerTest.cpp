/*
 * Drives the XML output handler through sequences of output events and compares what it writes
 * with exact expected serialisations. Each test builds an event lambda and passes it, with
 * optional output options, to Serialise<Xml> or SerialiseError<Xml> from the shared writer-test
 * support. The test then checks either the output string or the code and message of the writer's
 * error. The cases cover the XML and DOCTYPE declarations, escaping in names, text, attribute
 * values and namespace declarations, indentation, CDATA sections, repair of comments and
 * processing instructions, unencodable characters, unpaired surrogates, long output and failed
 * writes. A few tests set up a writer by hand (encoding handler, stream, options and target before
 * StartDocument) so they can inspect the stream or sink directly.
 */
#include <gtest/gtest.h>

#include "tests/xml/writer/WriterTestSupport.h"
#include "xml/writer/XmlOutputHandler.h"

namespace {

using namespace WriterTest;
using Xml = XsltPrivate::CXmlOutputHandler;
using XmlWriter::CWriterException;

// Default declaration, version 1.0 and UTF-8 followed by CR LF; expected strings add it in front
// whenever the declaration is not omitted.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Options that suppress the XML declaration, so expected strings begin at the first markup. Each
// call makes a fresh options object, so one test's changes never reach another.
Core::XInterface<Xslt::COutputOptions> Omit() {
  auto o = Core::Make<Xslt::COutputOptions>();
  o->SetOmitXmlDeclaration(true);
  return o;
}

// An element with nothing between start and end, written in empty-element form such as <a/>. In
// these tests a true second flag of StartElement keeps the element's content on one line under
// indentation, and a true third flag writes its text as CDATA.
void Empty(Xslt::COutputHandler& h, Core::StringView name) {
  h.StartElement(name, false, false);
  h.EndElement();
}

TEST(XmlWriter, Declaration) {
  auto doc = [](Xslt::COutputHandler& h) { Empty(h, u"a"); };
  EXPECT_EQ(Serialise<Xml>(doc), kDecl + "<a/>");
  // The same document with the declaration omitted is just the element.
  EXPECT_EQ(Serialise<Xml>(doc, Omit().Get()), "<a/>");

  auto o = Core::Make<Xslt::COutputOptions>();
  o->SetStandalone(false);
  o->SetVersion(u"1.1");
  o->SetEncoding(u"iso-8859-1");
  // Standalone set to false adds standalone="no", and the version and encoding are written exactly
  // as given, lower case included.
  EXPECT_EQ(Serialise<Xml>(doc, o.Get()), "<?xml version=\"1.1\" encoding=\"iso-8859-1\" standalone=\"no\"?>\r\n<a/>");
  o->SetStandalone(true);
  // Clearing the omit flag still leaves a declaration; standalone true now reads "yes".
  o->SetOmitXmlDeclaration(false);
  EXPECT_EQ(Serialise<Xml>(doc, o.Get()), "<?xml version=\"1.1\" encoding=\"iso-8859-1\" standalone=\"yes\"?>\r\n<a/>");

  // UTF-16 output is big-endian and starts with the byte-order mark.
  std::string utf16 = Serialise<Xml>(doc, Encoding(u"utf-16").Get());
  // Expected UTF-16 bytes: the FE FF mark, then each ASCII character as a zero high byte followed
  // by the character itself, so '<' becomes 00 3C.
  std::string expected("\xFE\xFF", 2);
  for (char c : std::string("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<a/>")) {
    expected += '\0';
    expected += c;
  }
  EXPECT_EQ(utf16, expected);
}

TEST(XmlWriter, DocumentTypeDeclaration) {
  auto doc = [](Xslt::COutputHandler& h) {
    h.StartElement(u"root", false, false);
    Empty(h, u"inner");
    h.EndElement();
  };
  auto o = Omit();
  o->SetDoctypePublic(u"-//P//EN");
  // A public identifier alone produces no DOCTYPE at all.
  EXPECT_EQ(Serialise<Xml>(doc, o.Get()), "<root><inner/></root>");
  o->SetDoctypeSystem(u"r.dtd");
  // With both identifiers the DOCTYPE names the outermost element (root, not inner) and gives the
  // public id before the system id.
  EXPECT_EQ(Serialise<Xml>(doc, o.Get()), "<!DOCTYPE root PUBLIC \"-//P//EN\" \"r.dtd\">\r\n<root><inner/></root>");
  auto s = Omit();
  s->SetDoctypeSystem(u"r.dtd");
  // A system identifier alone gives the SYSTEM form.
  EXPECT_EQ(Serialise<Xml>(doc, s.Get()), "<!DOCTYPE root SYSTEM \"r.dtd\">\r\n<root><inner/></root>");
}

TEST(XmlWriter, TagsNamespacesAndEscaping) {
  auto doc = [](Xslt::COutputHandler& h) {
    h.StartElement(u"p:a", false, false);
    // The default namespace URI holds & and quotes, so namespace declarations are escaped like
    // attribute values.
    h.NamespaceDeclaration(u"", u"urn:d?a=1&b=\"2\"");
    h.NamespaceDeclaration(u"p", u"urn:p");
    h.Attribute(u"v", u"<&>\"\n\t\r'");
    // In text only <, & and > become entities and CR becomes &#13;; the quotes, the apostrophe and
    // the LF stay raw.
    Text(h, u"x<y & z>w \"q\" '\r\n'");
    h.StartElement(u"e", false, false);
    Text(h, u"");  // start and end tag, no empty-element tag
    h.EndElement();
    Empty(h, u"f");
    h.EndElement();
  };
  // Namespace declarations and the attribute appear in call order; in the attribute value the
  // quote, LF, tab and CR are references, but the apostrophe stays literal.
  EXPECT_EQ(Serialise<Xml>(doc, Omit().Get()),
            "<p:a xmlns=\"urn:d?a=1&amp;b=&quot;2&quot;\" xmlns:p=\"urn:p\" v=\"&lt;&amp;&gt;&quot;&#10;&#9;&#13;'\">"
            "x&lt;y &amp; z&gt;w \"q\" '&#13;\n'<e></e><f/></p:a>");
  // A reader turns raw tab, CR and LF in a value into spaces and a raw CR in text into LF,
  // so all three are references in values and CR is one in text; tab and LF stay in text.
  EXPECT_EQ(Serialise<Xml>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"a", false, false);
                  h.NamespaceDeclaration(u"n", u"urn:\t\r\n");
                  h.Attribute(u"v", u"\r\n\t\r");
                  Text(h, u"\r\n\t\r");
                  h.EndElement();
                },
                Omit().Get()),
            "<a xmlns:n=\"urn:&#9;&#13;&#10;\" v=\"&#13;&#10;&#9;&#13;\">&#13;\n\t&#13;</a>");
}

TEST(XmlWriter, Indentation) {
  auto o = Omit();
  o->SetIndent(true);
  auto doc = [](Xslt::COutputHandler& h) {
    h.StartElement(u"a", false, false);
    Empty(h, u"b");
    Empty(h, u"c");
    h.EndElement();
  };
  // Each child starts on its own line, indented two spaces per level, with CR LF breaks, and the
  // closing tag returns to the parent's level.
  EXPECT_EQ(Serialise<Xml>(doc, o.Get()), "<a>\r\n  <b/>\r\n  <c/>\r\n</a>");

  // Text suppresses only the next break; comments and processing
  // instructions are indented like elements; a no-indent element keeps its
  // content on one line.
  auto mixed = [](Xslt::COutputHandler& h) {
    // A comment before the root is followed by <a> with no break between them.
    h.Comment(u"top");
    h.StartElement(u"a", false, false);
    h.StartElement(u"b", false, false);
    // After the text "t", <c/> stays on the same line; the break comes back before <d/>.
    Text(h, u"t");
    Empty(h, u"c");
    Empty(h, u"d");
    // Empty data gives <?pi?> with no space after the target, indented like its sibling elements.
    h.ProcessingInstruction(u"pi", u"");
    h.EndElement();
    // The true second flag writes <n><x/><!--y--></n> on one line, although the break and indent
    // before <n> itself are still made.
    h.StartElement(u"n", true, false);
    Empty(h, u"x");
    h.Comment(u"y");
    h.EndElement();
    h.EndElement();
  };
  EXPECT_EQ(Serialise<Xml>(mixed, o.Get()),
            "<!--top--><a>\r\n  <b>t<c/>\r\n    <d/>\r\n    <?pi?>\r\n  </b>\r\n  <n><x/><!--y--></n>\r\n</a>");
}

TEST(XmlWriter, UnencodableCharactersBecomeReferences) {
  auto iso = Encoding(u"ISO-8859-1");
  iso->SetOmitXmlDeclaration(true);
  EXPECT_EQ(Serialise<Xml>(
                [](Xslt::COutputHandler& h) {
                  h.StartElement(u"a", false, false);
                  // In ISO-8859-1, é (U+00E9) is the single byte E9 and € (U+20AC) is written as
                  // &#8364;, the decimal form of 0x20AC.
                  h.Attribute(u"v", u"\u00E9\u20AC\u20AC&");
                  // The surrogate pair for U+1F600 becomes one reference, &#128512;, not one per
                  // code unit.
                  Text(h, u"\u00E9\u20AC<\U0001F600x");
                  h.EndElement();
                },
                iso.Get()),
            "<a v=\"\xE9&#8364;&#8364;&amp;\">\xE9&#8364;&lt;&#128512;x</a>");
}

TEST(XmlWriter, CdataSections) {
  auto iso = Encoding(u"ISO-8859-1");
  iso->SetOmitXmlDeclaration(true);
  auto doc = [](Xslt::COutputHandler& h) {
    // Third flag true, so this element's text goes into CDATA sections.
    h.StartElement(u"s", false, true);
    // Each € that ISO-8859-1 cannot hold ends the open section, is written as a reference, and a
    // new section opens after it. Text from adjacent calls shares one section, as the ">b&c"
    // section shows.
    Text(h, u"a<\u20AC>b");
    Text(h, u"&c\u20AC");
    Text(h, u"d");
    // The child t has no CDATA flag, so its '<' is escaped normally. The parent's section closes
    // before <t> and a new one opens for "e" after it.
    h.StartElement(u"t", false, false);
    Text(h, u"<");
    h.EndElement();
    Text(h, u"e");
    h.EndElement();
  };
  EXPECT_EQ(Serialise<Xml>(doc, iso.Get()),
            "<s><![CDATA[a<]]>&#8364;<![CDATA[>b&c]]>&#8364;<![CDATA[d]]><t>&lt;</t><![CDATA[e]]></s>");
  // "]]>" in the content splits the section, also across Characters calls.
  auto split = [](Xslt::COutputHandler& h) {
    h.StartElement(u"s", false, true);
    // The calls join into x]]>y]]]>z]]>. Each ]]> is cut after its ]]: the section closes there
    // and the next one opens with the >, even when the three characters come from different calls.
    Text(h, u"x]]>y]]");
    Text(h, u"]>z]");
    Text(h, u"]");
    Text(h, u">");
    h.EndElement();
  };
  EXPECT_EQ(Serialise<Xml>(split, Omit().Get()),
            "<s><![CDATA[x]]]]><![CDATA[>y]]]]]><![CDATA[>z]]]]><![CDATA[>]]></s>");
}

TEST(XmlWriter, CommentsAndProcessingInstructionsAreMadeWellFormed) {
  struct Case {
    const char16_t* comment;
    const char* written;
  } comments[] = {
      {u"plain - text", "<!--plain - text-->"},
      {u"a--b", "<!--a- -b-->"},
      {u"a-", "<!--a- -->"},
      {u"---", "<!--- - - -->"},
      {u"-", "<!--- -->"},
      {u"", "<!---->"},
  };
  // Every hyphen that is followed by another hyphen or ends the content gets a space after it, so
  // "--" never appears inside and the content never ends in '-'. For example, "---" becomes "- - -
  // "; empty content gives <!---->.
  for (const auto& c : comments)
    EXPECT_EQ(Serialise<Xml>([&](Xslt::COutputHandler& h) { h.Comment(c.comment); }, Omit().Get()), c.written);

  struct Pi {
    const char16_t* data;
    const char* written;
  } pis[] = {
      {u"", "<?t?>"},
      {u"d", "<?t d?>"},
      {u"a?>b?>", "<?t a? >b? >?>"},
      {u"a?", "<?t a?" "?>"},
  };
  // Non-empty data is separated from the target by one space. Each "?>" in the data gets a space
  // between ? and >, and a trailing '?' stays, directly followed by the closing ?>.
  for (const auto& c : pis)
    EXPECT_EQ(Serialise<Xml>([&](Xslt::COutputHandler& h) { h.ProcessingInstruction(u"t", c.data); }, Omit().Get()),
              c.written);
}

TEST(XmlWriter, OptionErrors) {
  auto doc = [](Xslt::COutputHandler& h) { Empty(h, u"a"); };
  struct Case {
    const char16_t* version;
    const char16_t* encoding;
    int32_t code;
    const char16_t* message;
  } cases[] = {
      {nullptr, u"latin1", 1, u"Unsupported encoding: 'latin1'"},
      {nullptr, u"UTF8", 1, u"Unsupported encoding: 'UTF8'"},
      {nullptr, u"8859-1", 3, u"Invalid encoding name syntax: '8859-1'"},
      {nullptr, u"", 3, u"Invalid encoding name syntax: ''"},
      {u"1 0", nullptr, 2, u"Invalid version number syntax: '1 0'"},
      {u"", nullptr, 2, u"Invalid version number syntax: ''"},
      {u"a_b.c:d-1", nullptr, -1, u""},
  };
  // Each case sets only the options it names and expects the writer's code and message. Encoding
  // names are checked in two steps: "latin1" and "UTF8" pass the syntax check but are unknown
  // (code 1), while an empty name or one starting with a digit fails the syntax (code 3). The last
  // case expects code -1 and no message for a version made of letters, '_', '.', ':', '-' and
  // digits.
  for (const auto& c : cases) {
    auto o = Core::Make<Xslt::COutputOptions>();
    if (c.version) o->SetVersion(c.version);
    if (c.encoding) o->SetEncoding(c.encoding);
    auto [code, message] = SerialiseError<Xml>(doc, o.Get());
    EXPECT_EQ(code, c.code) << Utf8(message);
    EXPECT_EQ(message, c.message);
  }
}

TEST(XmlWriter, UnencodableMarkupThrows) {
  auto iso = Encoding(u"ISO-8859-1");
  struct Case {
    const char* what;
    Events events;
  } cases[] = {
      {"element", [](Xslt::COutputHandler& h) { Empty(h, u"\u20ACa"); }},
      {"attribute",
       [](Xslt::COutputHandler& h) {
         h.StartElement(u"a", false, false);
         h.Attribute(u"\u20AC", u"v");
       }},
      {"comment", [](Xslt::COutputHandler& h) { h.Comment(u"x\u20AC"); }},
      {"pi", [](Xslt::COutputHandler& h) { h.ProcessingInstruction(u"t", u"\u20AC"); }},
  };
  // Names, comments and processing-instruction data cannot hold character references, so an
  // unencodable € there raises code 5 with the character named in the message.
  for (const auto& c : cases) {
    auto [code, message] = SerialiseError<Xml>(c.events, iso.Get());
    EXPECT_EQ(code, 5) << c.what;
    EXPECT_EQ(message, u"Unsupported character: '\u20AC'") << c.what;
  }
  // A character above U+FFFF in a name is reported by its first unit; in
  // UTF-8 the same name is written whole.
  auto wide = [](Xslt::COutputHandler& h) { Empty(h, u"a\U0001F600"); };
  // U+1F600 fails at its high surrogate D83D, so the message holds that lone unit rather than the
  // whole character.
  EXPECT_EQ(SerialiseError<Xml>(wide, iso.Get()),
            std::make_pair(int32_t(5), Core::String(u"Unsupported character: '\xD83D'")));
  EXPECT_EQ(Serialise<Xml>(wide, Omit().Get()), "<a\xF0\x9F\x98\x80/>");
}

TEST(XmlWriter, UnpairedSurrogates) {
  // A pair is one character in every encoding.
  EXPECT_EQ(Serialise<Xml>(TextIn(u"a", u"\U0001F600"), Omit().Get()), "<a>\xF0\x9F\x98\x80</a>");

  // Each helper wraps a string into an event sequence that puts it in one place: element text,
  // attribute value, CDATA text, element name or comment.
  auto inText = [](const char16_t* text) { return TextIn(u"a", text); };
  auto inAttribute = [](const char16_t* value) {
    return Events([=](Xslt::COutputHandler& h) {
      h.StartElement(u"a", false, false);
      h.Attribute(u"v", value);
    });
  };
  auto inCdata = [](const char16_t* text) {
    return Events([=](Xslt::COutputHandler& h) {
      h.StartElement(u"a", false, true);
      Text(h, text);
    });
  };
  auto inName = [](const char16_t* name) { return Events([=](Xslt::COutputHandler& h) { Empty(h, name); }); };
  auto inComment = [](const char16_t* text) {
    return Events([=](Xslt::COutputHandler& h) { h.Comment(text); });
  };
  // unit is the surrogate that the message should name; 0 selects the "Invalid surrogate pair"
  // message of the code-4 cases instead.
  struct Case {
    const char* what;
    Events events;
    const char16_t* encoding;
    int32_t code;
    char16_t unit;
  } cases[] = {
      {"text, high at end, UTF-8", inText(u"ab\xD800"), u"UTF-8", 5, 0xD800},
      {"text, low alone, UTF-8", inText(u"a\xDC00z"), u"UTF-8", 5, 0xDC00},
      {"text, high before text, UTF-16", inText(u"\xD800z"), u"UTF-16", 5, 0xD800},
      {"reversed pair, UTF-8", inText(u"\xDC00\xD800"), u"UTF-8", 5, 0xDC00},
      {"attribute, UTF-8", inAttribute(u"x\xDBFF\""), u"UTF-8", 5, 0xDBFF},
      {"cdata, UTF-8", inCdata(u"x\xDFFF"), u"UTF-8", 5, 0xDFFF},
      {"name, UTF-8", inName(u"a\xD800"), u"UTF-8", 5, 0xD800},
      {"comment, UTF-16", inComment(u"\xDC00"), u"UTF-16", 5, 0xDC00},
      // ISO-8859-1 references every character it cannot hold; a surrogate
      // left over at the end of such a stretch is no character at all, one
      // with a wrong neighbour inside it is unencodable.
      {"text, high at end, ISO-8859-1", inText(u"\u20AC\xD800"), u"ISO-8859-1", 4, 0},
      {"text, high before ASCII, ISO-8859-1", inText(u"\xD800z"), u"ISO-8859-1", 4, 0},
      {"text, low alone, ISO-8859-1", inText(u"\xDC00"), u"ISO-8859-1", 4, 0},
      {"attribute, low at end, ISO-8859-1", inAttribute(u"\u20AC\xDC00\""), u"ISO-8859-1", 4, 0},
      {"text, high before text, ISO-8859-1", inText(u"\xD800\u20AC"), u"ISO-8859-1", 5, 0xD800},
      {"text, low before text, ISO-8859-1", inText(u"\xDC00\u20AC"), u"ISO-8859-1", 5, 0xDC00},
      {"cdata, reversed pair, ISO-8859-1", inCdata(u"x\xDC00\xD800\u20AC"), u"ISO-8859-1", 5, 0xDC00},
  };
  for (const auto& c : cases) {
    auto [code, message] = SerialiseError<Xml>(c.events, Encoding(c.encoding).Get());
    EXPECT_EQ(code, c.code) << c.what;
    // A zero unit stands for the code-4 cases, whose message names no character.
    if (c.unit) {
      EXPECT_EQ(message, u"Unsupported character: '" + Core::String(1, c.unit) + u"'") << c.what;
    } else {
      EXPECT_EQ(message, u"Invalid surrogate pair") << c.what;
    }
  }
}

TEST(XmlWriter, LongTextCrossesBufferBoundaries) {
  // Multi-byte characters straddle the 0x6000-byte buffer edge.
  Core::String text = u"a";
  // Three patterns cycle: € (three UTF-8 bytes), '&' plus é (an escape, then two bytes), and an
  // emoji pair (four bytes). Characters of every width and escapes therefore land at many offsets
  // from the buffer edge.
  for (int i = 0; i < 30000; ++i) text += (i % 3 == 0) ? u"\u20AC" : (i % 3 == 1) ? u"&\u00E9" : u"\U0001F600";
  Core::String escaped;
  // Expected text is the input with only '&' escaped; pairs are copied unit by unit and converted
  // whole by Utf8.
  for (char16_t c : text) escaped += c == u'&' ? Core::String(u"&amp;") : Core::String(1, c);
  EXPECT_EQ(Serialise<Xml>(TextIn(u"a", text), Omit().Get()), Utf8(u"<a>" + escaped + u"</a>"));

  auto stream = Core::Make<CMemoryStream>();
  auto writer = Core::Make<Xml>();
  writer->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  writer->SetOutputStream(stream.Get());
  // UTF-16 output into a CDATA element, so the whole text passes unescaped and the decoded stream
  // must equal it exactly.
  writer->SetOutputOptions(Encoding(u"UTF-16").Get());
  writer->StartDocument();
  writer->StartElement(u"s", false, true);
  Text(*writer, text);
  writer->EndElement();
  writer->EndDocument();
  // More than two writes to the stream show that the output arrived in several pieces, not in one.
  EXPECT_GT(stream->writes, 2);
  Core::String decoded;
  // Skip the two-byte mark and rebuild each big-endian unit as the high byte shifted left by
  // eight, ORed with the low byte.
  for (size_t i = 2; i + 1 < stream->bytes.size(); i += 2)
    decoded += static_cast<char16_t>((uint8_t(stream->bytes[i]) << 8) | uint8_t(stream->bytes[i + 1]));
  EXPECT_EQ(decoded, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<s><![CDATA[" + text + u"]]></s>");

  // In ISO-8859-1 a CDATA section is broken by every reference, across buffers too.
  Core::String expected = u"<s><![CDATA[";
  // With "<s><![CDATA[" in front, 0x5FFE x's put the end of the first section and the € reference
  // just past the 0x6000-byte mark, yet the section must still close before &#8364; and reopen
  // after it.
  Core::String long1 = Core::String(0x5FFE, u'x') + u"\u20AC" + Core::String(10, u'y');
  expected += Core::String(0x5FFE, u'x') + u"]]>&#8364;<![CDATA[" + Core::String(10, u'y') + u"]]></s>";
  auto iso = Encoding(u"ISO-8859-1");
  iso->SetOmitXmlDeclaration(true);
  std::string out = Serialise<Xml>(
      [&](Xslt::COutputHandler& h) {
        h.StartElement(u"s", false, true);
        Text(h, long1);
        h.EndElement();
      },
      iso.Get());
  EXPECT_EQ(out, Core::ToUtf8(expected));  // all ASCII
}

TEST(XmlWriter, FailedWritesAreReported) {
  // Writes a whole document to a stream whose writeLimit is set to limit. Returns the code of the
  // writer exception, or -1 when every event completes without one.
  auto run = [](size_t limit, size_t textLength) -> int32_t {
    auto stream = Core::Make<CMemoryStream>();
    stream->writeLimit = limit;
    auto writer = Core::Make<Xml>();
    writer->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
    writer->SetOutputStream(stream.Get());
    try {
      writer->StartDocument();
      writer->StartElement(u"a", false, false);
      Core::String text(textLength, u'x');
      Text(*writer, text);
      writer->EndElement();
      writer->EndDocument();
    } catch (const CWriterException& e) {
      EXPECT_EQ(e.GetMessage(), u"Cannot write the output stream");
      return e.GetCode();
    }
    return -1;
  };
  // An unlimited stream takes 100000 characters without an exception.
  EXPECT_EQ(run(SIZE_MAX, 100000), -1);
  EXPECT_EQ(run(0, 10), CWriterException::kWriteFailed);           // nothing written at the end
  EXPECT_EQ(run(50, 10), CWriterException::kWriteFailed);          // a short write at the end
  EXPECT_EQ(run(0x6000, 100000), CWriterException::kWriteFailed);  // the disk fills while the text is written
  // A limit of two 0x6000-byte buffers holds 0x6000+10 characters plus the markup, so no write
  // fails.
  EXPECT_EQ(run(0x6000 * 2, 0x6000 + 10), -1);

  // Without a stream there is nowhere to write: also a failure, not a silent loss.
  auto writer = Core::Make<Xml>();
  writer->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  writer->StartDocument();
  // The error comes at EndDocument; StartDocument alone does not throw without a stream.
  EXPECT_THROW(writer->EndDocument(), CWriterException);
}

// Escaped text and attribute values of every kind of unit, long enough to
// cross the buffer's edge at each place in the pattern, in encodings that
// write ASCII as it is, one of them referencing what it cannot write.
TEST(XmlWriter, EscapesAcrossBufferEdgesAsUnitByUnit) {
  // The piece mixes every escaped character, tab, CR and LF, é, € and ASCII. Each round appends a
  // prefix one character longer, cycling through the piece's lengths, so escapes fall at every
  // offset against the buffer edge.
  const Core::String piece = u"ab<c&d>\"e\t\r\nf\u00E9\u20ACg{&{h";
  Core::String value;
  for (int i = 0; i < 4000; ++i) value += piece.substr(0, size_t(i % int(piece.size()) + 1));
  // Reference escaper that works one unit at a time. Attribute values also escape quote, LF and
  // tab; ISO-8859-1 writes units below 0x100 as single bytes and references the rest by decimal
  // code.
  auto escape = [](Core::StringView text, bool attribute, bool latin1) {
    std::string out;
    for (char16_t c : text) {
      switch (c) {
        case u'&': out += "&amp;"; break;
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'\r': out += "&#13;"; break;
        case u'"': out += attribute ? "&quot;" : "\""; break;
        case u'\n': out += attribute ? "&#10;" : "\n"; break;
        case u'\t': out += attribute ? "&#9;" : "\t"; break;
        default:
          if (c < 0x80 || (latin1 && c < 0x100)) out += char(c);
          else if (latin1) out += "&#" + std::to_string(int(c)) + ";";
          else out += Utf8(Core::String(1, c));
      }
    }
    return out;
  };
  for (const char16_t* encoding : {u"ISO-8859-1", u"UTF-8"}) {
    // Only "ISO-8859-1" starts with 'I', so this selects the referencing mode.
    const bool latin1 = encoding[0] == u'I';
    auto options = Encoding(encoding);
    options->SetOmitXmlDeclaration(true);
    std::string written = Serialise<Xml>(
        [&](Xslt::COutputHandler& h) {
          h.StartElement(u"a", false, false);
          h.Attribute(u"v", value);
          Text(h, value);
          h.EndElement();
        },
        options.Get());
    EXPECT_EQ(written, "<a v=\"" + escape(value, true, latin1) + "\">" + escape(value, false, latin1) + "</a>")
        << Utf8(encoding);
  }
}

TEST(XmlWriter, OutputTargetReceivesUnencodedUnits) {
  auto sink = Core::Make<CUnicodeSink>();
  auto writer = Core::Make<Xml>();
  writer->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  writer->SetOutputStream(Core::Make<CMemoryStream>().Get());
  writer->SetOutputTarget(sink.Get());
  writer->SetOutputOptions(Encoding(u"ISO-8859-1").Get());
  writer->StartDocument();
  TextIn(u"a", u"\u20AC&")(*writer);
  writer->EndDocument();
  // The target gets the characters before encoding: € stays a character instead of &#8364;, while
  // & is still escaped and the declaration still names ISO-8859-1.
  EXPECT_EQ(sink->text, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\u20AC&amp;</a>");
}

} // namespace
