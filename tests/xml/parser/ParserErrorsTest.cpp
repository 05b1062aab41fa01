// Malformed documents: each fails with its message and position.
#include <unordered_set>

#include "ParserTestUtil.h"
#include "support/CraftedNames.h"
#include "xml/parser/Dtd.h"

namespace {

using namespace ParserTest;

// Pairs a document with the text Error gives for it; elsewhere an empty string means the document
// parses.
struct CErrorCase {
  const char* document;
  const char* expected;  // "message @line:column"
};

// Lines and columns count from 1, and the column falls just past the offending token: in
// "<a><b></a>" the end tag ends at unit 10, giving 1:10. Errors found only at the end of the
// input, such as an empty document or text after the root, report 0:0.
TEST(ParserErrors, CodesAndPositions) {
  const CErrorCase cases[] = {
      {"", "Missing start tag open @0:0"},
      {"  <!-- c -->  ", "Missing start tag open @0:0"},
      {" <?xml version='1.0'?><a/>", "Missing start tag open @1:6"},
      {"<?xml?><a/>", "Bad XML declaration @1:5"},
      {"<?xml encoding='UTF-8'?><a/>", "Bad XML declaration @1:22"},
      {"<?xml version=''?><a/>", "Bad XML declaration @1:16"},
      {"<?xml version='1.0' standalone='Yes'?><a/>", "Bad XML declaration @1:36"},
      {"<?xml version='1.0' encoding='8bit'?><a/>", "Bad XML declaration @1:35"},
      {"<?xml version='1.0' encoding='UTF-8' x='y'?><a/>", "Bad XML declaration @1:42"},
      {"<?XML version='1.0'?><a/>", "Bad token @1:5"},
      {"<a>", "Missing end tag open @0:0"},
      {"<a>text", "Unexpected end of document @0:0"},
      {"<a><b></a>", "Mismatched end tag @1:10"},
      {"<a></a >x", "Bad epilog @0:0"},
      {"<a></a x>", "Missing tag close @1:8"},
      {"<a x></a>", "Missing = @1:5"},
      {"<a x=1></a>", "Bad attribute value @1:6"},
      {"<a x='1' x='2'/>", "Attribute written twice @1:10"},
      {"<a x='1'\ny='2' x='3'></a>", "Attribute written twice @2:7"},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA 'd'>]><a x='1' x='1'/>", "Attribute written twice @1:49"},
      {"<a x='<'></a>", "Bad attribute value @1:7"},
      {"<a x='&u;'/>", "Undefined general entity @1:9"},
      {"<a x='&#0;'/>", "Bad character reference @1:10"},
      {"<a>&#X41;</a>", "Bad character reference @1:6"},
      {"<a>&#0001114112;</a>", "Bad character reference @1:16"},
      {"<a>&#x0000110000;</a>", "Bad character reference @1:17"},
      {"<a>&#99999999999999999999999;</a>", "Bad character reference @1:29"},
      {"<a>&#x00000000000D800;</a>", "Bad character reference @1:22"},
      {"<a>&#0000000;</a>", "Bad character reference @1:13"},
      {"<a>&#x110000;</a>", "Bad character reference @1:13"},
      {"<a>&#1;</a>", "Bad character reference @1:7"},
      {"<a>&;</a>", "Bad entity reference @1:5"},
      {"<a>&b c;</a>", "Bad entity reference @1:6"},
      {"<a>x]]>y</a>", "Misplaced CDATA close @1:7"},
      {"<a><!-- a -- b --></a>", "Bad comment @1:13"},
      {"<a><!- x --></a>", "Bad token @1:7"},
      {"<a><![CDAT[x]]></a>", "Bad token @1:10"},
      {"<a><?xmL x?></a>", "Bad token @1:8"},
      {"<a\x01/>", "Illegal character @1:3"},
      {"<a/><!DOCTYPE a>", "Bad epilog @0:0"},
      {"<a><!DOCTYPE a></a>", "Missing end tag open @1:12"},
      {"<!DOCTYPE a PUBLIC 'p'><a/>", "Bad external identifier @1:23"},
      {"<!DOCTYPE a SYSTEM><a/>", "Missing space @1:19"},
      {"<!DOCTYPE a PUBLIC 'a\tb' 's'><a/>", "Bad public identifier @1:22"},
      {"<!DOCTYPE a [<!FOO a>]><a/>", "Bad markup declaration @1:18"},
      {"<!DOCTYPE a [<!ELEMENT a (b|c,d)>]><a/>", "Bad content specification @1:30"},
      {"<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)>]><a/>", "Bad content specification @1:36"},
      {"<!DOCTYPE a [<!ELEMENT a FOO>]><a/>", "Bad content specification @1:28"},
      {"<!DOCTYPE a [<!ATTLIST a x FOO #IMPLIED>]><a/>", "Bad attribute type @1:30"},
      {"<!DOCTYPE a [<!ATTLIST a x (1|) #IMPLIED>]><a/>", "Missing name token @1:31"},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA #DEFAULT>]><a/>", "Bad default declaration @1:41"},
      {"<!DOCTYPE a [<!ATTLIST a x CDATA '&later;'>]><a/>", "Undefined general entity @1:41"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 's' FOO n>]><a/>", "Bad entity declaration @1:38"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM 's'><!ATTLIST a x CDATA '&e;'>]><a/>", "External reference in attribute value @1:59"},
      {"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n><!ENTITY v '&u;'>]><a/>",
       "Unparsed entity reference @1:82"},
      {"<!DOCTYPE a [<!ELEMENT a ANY>", "Missing declaration close @0:0"},
      {"<!DOCTYPE a [<!ENTITY e 'v'] <a/>", "Missing declaration close @1:28"},
      {"<!DOCTYPE a [<!ENTITY e 'abc", "Unexpected end of document @0:0"},
  };
  // The document is streamed with a failing row so that the row can be told apart.
  for (const CErrorCase& c : cases) EXPECT_EQ(Error(c.document), c.expected) << c.document;
}

// Names are compared as written: a prefix makes another name here.
TEST(ParserErrors, AttributeWrittenTwiceAmongMany) {
  // tag(2, "") gives "<a n0='v' n1='v'/>"; last is added after the generated names, before the
  // close.
  auto tag = [](int count, const std::string& last) {
    std::string t = "<a";
    for (int i = 0; i < count; ++i) t += " n" + std::to_string(i) + "='v'";
    return t + last + "/>";
  };
  // The counts lie on both sides of 16 and far above it, so a repeat must be found whatever the
  // number of names before it.
  for (int count : {2, 15, 16, 17, 40, 2000}) {
    EXPECT_EQ(Error(tag(count, "")), "") << count;
    // "p:n0" differs from "n0" as written, and n<count> is a new name, so both tags must parse.
    EXPECT_EQ(Error(tag(count, " p:n0='v' n" + std::to_string(count) + "='v'")), "") << count;
    // Only the message prefix is compared, because the column moves with count. Both a repeat of
    // the first name and a repeat of the last one are checked.
    EXPECT_EQ(Error(tag(count, " n0='w'")).substr(0, 24), "Attribute written twice ") << count;
    EXPECT_EQ(Error(tag(count, " n" + std::to_string(count - 1) + "='w'")).substr(0, 24), "Attribute written twice ")
        << count;
  }
  // Each start tag has its own names.
  EXPECT_EQ(Error("<a x='1'><a x='1'/><b x='2' y='3'/></a>"), "");
}

// Names built to share the C++ library's fixed-seed string hash: they share
// it indeed, and spread under the check's hash, which still finds a repeat.
TEST(ParserErrors, AttributeNamesOfOneLibraryHash) {
  // An argument of 11 yields 2^11 = 2048 names, as the assertion below confirms.
  std::vector<Core::String> names = TestSupport::MurmurCollidingNames(11);
  ASSERT_EQ(names.size(), 2048u);
  std::unordered_set<size_t> library, keyed;
  for (const Core::String& n : names) {
    library.insert(std::hash<Core::String>{}(n));
    // Reduced modulo 4096 buckets, the names must fall into more than 1000 distinct values, while
    // the library hash gives one value for all of them.
    keyed.insert(XmlParserPrivate::CStringHash{}(n) % 4096);
  }
  EXPECT_EQ(library.size(), 1u);
  EXPECT_GT(keyed.size(), 1000u);
  std::string tag = "<a";
  for (const Core::String& n : names) tag += " " + Core::ToUtf8(n) + "='v'";
  EXPECT_EQ(Error(tag + "/>"), "");
  // names[1000] is written a second time with another value, after all 2048 names, and the repeat
  // must still be caught.
  EXPECT_EQ(Error(tag + " " + Core::ToUtf8(names[1000]) + "='w'/>").substr(0, 24), "Attribute written twice ");
}

// A line end counts once, whether written CR LF, CR or LF.
TEST(ParserErrors, LinesCountEachLineEndOnce) {
  EXPECT_EQ(Error("<a>\r\n\r\r\n\n  <b></c>"), "Mismatched end tag @5:9");
  EXPECT_EQ(Error("<a v='x\r\n\r&u;'/>"), "Undefined general entity @3:3");
  EXPECT_EQ(Error("<a><!--\r\n\r\n -- --></a>"), "Bad comment @3:4");
}

TEST(ParserErrors, PositionInsideAnEntityIsThatOfTheReference) {
  // The error is in the replacement text; the position is just after "&e;".
  EXPECT_EQ(Error("<!DOCTYPE a [<!ENTITY e 'x]]>'>]>\n<a>12&e;</a>"), "Misplaced CDATA close @2:8");
  // &#38; is resolved in the declaration, so the value holds "&#1;".
  EXPECT_EQ(Error("<!DOCTYPE a [<!ENTITY e '&#38;#1;'>]>\n<a>&e;</a>"), "Bad character reference @2:6");
}

TEST(ParserErrors, MessageIsExactlyATableText) {
  // Unknown codes get the default row; no text of the document is quoted.
  XmlParserPrivate::CXmlException unknown(999, u"", u"s", 1, 2);
  // An unknown code 999 falls back to the default text. The message carries no document text, as
  // the next check shows with an element named secret-name.
  EXPECT_EQ(unknown.GetMessage(), u"Unclassified XML parser exception");
  CResult r = ParseBytes("<a><secret-name></other></a>");
  EXPECT_EQ(r.message, "Mismatched end tag");
  EXPECT_EQ(r.systemId, "mem:doc");
}

// Keeps the text of the last error reported to it, so the test can check that the handler was
// called.
class CErrorCatcher : public Sxp::IErrorHandler {
public:
  std::string seen;
  void Error(const Sxp::CParseException& e) override { seen = Core::ToUtf8(e.GetMessage()); }
};

// Throws on the first start element, to check that an exception thrown by the handler is not
// turned into a parse error.
class CThrowingHandler : public CRecorder {
public:
  void StartElement(Core::StringView) override { throw std::runtime_error("handler"); }
};

TEST(ParserErrors, ErrorHandlerSeesTheErrorAndHandlerExceptionsPassThrough) {
  Core::XInterface<Sxp::IParser> parser = Core::Make<XmlParserPrivate::CParserFactory>()->CreateParser();
  Core::XInterface<CErrorCatcher> catcher = Core::Make<CErrorCatcher>();
  parser->SetErrorHandler(catcher);
  Core::XInterface<XmlParserPrivate::CInputSource> s = Core::Make<XmlParserPrivate::CInputSource>();
  s->SetByteStream(Core::Make<CMemoryStream>("<a></b>"));
  // The error handler is called and the parse still throws, so reporting an error does not let the
  // parse go on.
  EXPECT_THROW(parser->ParseInputSource(s.Get()), Sxp::CParseException);
  EXPECT_EQ(catcher->seen, "Mismatched end tag");

  // The same parser is reused with a new input source; the error handler set above stays in place.
  parser->SetDocumentHandler(Core::Make<CThrowingHandler>());
  s = Core::Make<XmlParserPrivate::CInputSource>();
  s->SetByteStream(Core::Make<CMemoryStream>("<a/>"));
  // The handler's std::runtime_error reaches the caller as it is, not as Sxp::CParseException.
  EXPECT_THROW(parser->ParseInputSource(s.Get()), std::runtime_error);
}

} // namespace
