// Encodings, byte-order marks, decoding across buffer boundaries, files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ParserTestUtil.h"
#include "core/Uri.h"

namespace {

using namespace ParserTest;

// Encodes each char16_t unit as two bytes, high byte first when bigEndian and low byte first
// otherwise. No byte-order mark is added, so callers prepend one where a test needs it. Characters
// above U+FFFF must already be surrogate pairs in the u16string, as a u"\U0001F600" literal is.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    // hi takes the top 8 bits of the unit and lo the bottom 8. For example, u'<' (0x003C) gives
    // the bytes 00 3C in big-endian order and 3C 00 in little-endian order.
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// Both marks must give the same events. The C: word holds the text as UTF-8, because CRecorder
// converts every Characters call through Core::ToUtf8.
TEST(ParserInput, Utf16WithAByteOrderMarkInEitherOrder) {
  const std::u16string doc = u"<a>\u00E9\u4E2D</a>";
  EXPECT_EQ(Events("\xFE\xFF" + Utf16(doc, true)), "L SD S:a C:\xC3\xA9\xE4\xB8\xAD E ED L0");
  EXPECT_EQ(Events("\xFF\xFE" + Utf16(doc, false)), "L SD S:a C:\xC3\xA9\xE4\xB8\xAD E ED L0");
  // A declaration naming UTF-16 in any case keeps the mark's byte order.
  EXPECT_EQ(Events("\xFF\xFE" + Utf16(u"<?xml version='1.0' encoding='uTf-16'?>" + doc, false)),
            "L SD S:a C:\xC3\xA9\xE4\xB8\xAD E ED L0");
  // The mark is not a character of line 1.
  EXPECT_EQ(Error("\xFE\xFF" + Utf16(u"<a></b>", true)), "Mismatched end tag @1:7");
}

// Without a mark the bytes are taken as UTF-8. The big-endian form starts with a zero byte, so the
// error comes at column 1. The little-endian form reads '<' first and fails on the zero byte after
// it, so the error comes at column 2.
TEST(ParserInput, Utf16WithoutAMarkIsReadAsUtf8AndFails) {
  EXPECT_EQ(Error(Utf16(u"<a/>", true)), "Illegal character @1:1");
  EXPECT_EQ(Error(Utf16(u"<a/>", false)), "Illegal character @1:2");
}

// The mark takes no column: "<a></b>" after it still fails at 1:7, as it would without a mark. The
// third case shows that a mark also agrees with UTF-8 when the caller names that encoding.
TEST(ParserInput, Utf8ByteOrderMarkIsPassedOver) {
  EXPECT_EQ(Events("\xEF\xBB\xBF<a/>"), "L SD S:a E ED L0");
  EXPECT_EQ(Events("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a/>"), "L SD S:a E ED L0");
  EXPECT_EQ(Events("\xEF\xBB\xBF<a/>", "UTF-8"), "L SD S:a E ED L0");
  EXPECT_EQ(Error("\xEF\xBB\xBF<a></b>"), "Mismatched end tag @1:7");
}

// The mark names the encoding; a declaration naming another would misread
// the rest of the document.
TEST(ParserInput, ByteOrderMarkAndDeclaredEncodingMustAgree) {
  // The error is placed after the whole declaration has been read. With 'iso-8859-1' that is 30
  // columns up to the opening quote, 10 for the name, then the quote, '?' and '>', which gives 43.
  // The same count gives 39 for 'UTF-16' and 38 for 'utf-8'.
  EXPECT_EQ(Error("\xEF\xBB\xBF<?xml version='1.0' encoding='iso-8859-1'?><a>\xC3\xA9</a>"),
            "Mismatched encoding name @1:43");
  EXPECT_EQ(Error("\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-16'?><a/>"), "Mismatched encoding name @1:39");
  EXPECT_EQ(Error("\xFE\xFF" + Utf16(u"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", true)),
            "Mismatched encoding name @1:43");
  EXPECT_EQ(Error("\xFF\xFE" + Utf16(u"<?xml version='1.0' encoding='utf-8'?><a/>", false)),
            "Mismatched encoding name @1:38");
  // A name the parser does not know is that error first.
  EXPECT_EQ(Error("\xEF\xBB\xBF<?xml version='1.0' encoding='latin1'?><a/>"), "Unsupported encoding @1:39");
  // Names are compared without regard to case, so 'utf-8' agrees with the UTF-8 mark.
  EXPECT_EQ(Events("\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><a>\xC3\xA9</a>"),
            "L SD S:a C:\xC3\xA9 E ED L0");
}

// A chunk of 1 hands out one byte per read, so the two- or three-byte mark has to be recognised
// across several reads. The last case names UTF-8 and reads two bytes at a time, which splits the
// three-byte mark.
TEST(ParserInput, ByteOrderMarksHandedOutAByteAtATime) {
  const std::string utf16 = "L SD S:a C:\xC3\xA9 E ED L0";
  EXPECT_EQ(ParseBytes("\xFE\xFF" + Utf16(u"<a>\u00E9</a>", true), "", nullptr, nullptr, 1).log, utf16);
  EXPECT_EQ(ParseBytes("\xFF\xFE" + Utf16(u"<a>\u00E9</a>", false), "", nullptr, nullptr, 1).log, utf16);
  EXPECT_EQ(ParseBytes("\xEF\xBB\xBF<a>\xC3\xA9</a>", "", nullptr, nullptr, 1).log, utf16);
  EXPECT_EQ(ParseBytes("\xEF\xBB\xBF<a>\xC3\xA9</a>", "UTF-8", nullptr, nullptr, 2).log, utf16);
}

// A stream that told its end is not asked again: a file costs one read
// past its last byte.
TEST(ParserInput, TheEndOfTheStreamIsAskedForOnce) {
  // A chunk of 1 << 20 is larger than the whole document, so one read delivers everything and the
  // next read reports the end.
  for (int32_t chunk : {1, 3, 1 << 20}) {
    Core::XInterface<XmlParserPrivate::CParserFactory> factory = Core::Make<XmlParserPrivate::CParserFactory>();
    Core::XInterface<Sxp::IParser> parser = factory->CreateParser();
    auto recorder = Core::Make<CRecorder>();
    parser->SetDocumentHandler(recorder.Get());
    auto stream = Core::Make<CMemoryStream>("<?xml version='1.0'?>\n<a>text</a>\n", chunk);
    auto source = Core::Make<XmlParserPrivate::CInputSource>();
    source->SetByteStream(stream.Get());
    parser->ParseInputSource(source.Get());
    EXPECT_EQ(recorder->log, "L SD S:a C:text E ED L0") << chunk;
    // For every chunk size, the stream must have answered exactly one read at its end.
    EXPECT_EQ(stream->endReads, 1) << chunk;
  }
}

// An empty encoding='' is accepted as if no name were given. 'US-ASCII' and 'latin1' are rejected
// as unknown. A name given by the caller must agree with the declaration. An unknown name given by
// the caller fails before anything is read, so it is placed at 0:0.
TEST(ParserInput, DeclaredAndNamedEncodings) {
  // ISO-8859-1 maps each byte to the code point of the same value, so the single byte \xE9 gives
  // the same event as the two-byte UTF-8 form in the other tests.
  EXPECT_EQ(Events("<?xml version='1.0' encoding='iso-8859-1'?><a>\xE9</a>"), "L SD S:a C:\xC3\xA9 E ED L0");
  EXPECT_EQ(Events("<a>\xE9</a>", "ISO-8859-1"), "L SD S:a C:\xC3\xA9 E ED L0");
  EXPECT_EQ(Events("<?xml version='1.0' encoding=''?><a/>"), "L SD S:a E ED L0");
  EXPECT_EQ(Error("<?xml version='1.0' encoding='US-ASCII'?><a/>"), "Unsupported encoding @1:41");
  EXPECT_EQ(Error("<?xml version='1.0' encoding='latin1'?><a/>"), "Unsupported encoding @1:39");
  EXPECT_EQ(Error("<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "UTF-8"), "Mismatched encoding name @1:43");
  EXPECT_EQ(Events("<?xml version='1.0' encoding='utf-8'?><a/>", "UTF-8"), "L SD S:a E ED L0");
  EXPECT_EQ(Error("<a/>", "UTF-32"), "Unsupported encoding @0:0");
}

// Columns count the characters read so far on the line, and a sequence that fails to decode is not
// counted. So "<a>ab\xFF" fails at column 5, after the five characters before it, and a sequence
// cut off after a line end fails at 2:0.
TEST(ParserInput, MalformedBytesAreAnErrorWhereTheyStand) {
  struct {
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"<a>ab\xFF</a>", "Bad character encoding @1:5"},
      {"<a>\xC0\xBC</a>", "Bad character encoding @1:3"},           // overlong "<"
      {"<a>\xED\xA0\x80</a>", "Bad character encoding @1:3"},       // a surrogate
      {"<a>\xF4\x90\x80\x80</a>", "Bad character encoding @1:3"},   // above U+10FFFF
      {"<a>\xC3(</a>", "Bad character encoding @1:3"},              // a missing continuation
      {"<a/>\n\xE2\x82", "Bad character encoding @2:0"},             // cut off by the end
      {"\xFE\xFF" + Utf16(u"<a/>", true) + std::string(1, '\0'), "Bad character encoding @1:4"},
      // Surrogates of UTF-16 come in pairs.
      {"\xFE\xFF" + Utf16(u"<a>x\xD800y</a>", true), "Bad character encoding @1:4"},
      {"\xFF\xFE" + Utf16(u"<a>\xDC00</a>", false), "Bad character encoding @1:3"},
      {"\xFF\xFE" + Utf16(u"<a>\xDC00\xD800</a>", false), "Bad character encoding @1:3"},
      {"\xFE\xFF" + Utf16(u"<a/>\xD800", true), "Bad character encoding @1:4"},
  };
  // Printing c.bytes on failure shows which case failed.
  for (const auto& c : cases) EXPECT_EQ(Error(c.bytes), c.expected) << c.bytes;
}

TEST(ParserInput, DecodingDoesNotDependOnHowTheBytesArrive) {
  std::string text;
  // Each repetition is ten bytes, so the multi-byte sequences fall across 4096- and 4097-byte read
  // boundaries at offsets that keep shifting.
  for (int i = 0; i < 8000; ++i) text += "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80x";
  const std::string doc = "<a t='" + text + "'>" + text + "</a>";
  const std::string whole = Events(doc);
  // The first twelve characters of the log show that parsing reached the attribute, so the
  // baseline is a real parse and not an error text.
  ASSERT_EQ(whole.substr(0, 12), "L SD S:a A:t");
  // Past the size of the byte buffer and of the unit buffer, in pieces of any size.
  for (int32_t chunk : {1, 2, 3, 7, 4096, 4097}) {
    CResult r = ParseBytes(doc, "", nullptr, nullptr, chunk);
    EXPECT_TRUE(r.ok) << chunk;
    EXPECT_EQ(r.log, whole) << chunk;
  }
}

TEST(ParserInput, Utf16PairsDoNotDependOnHowTheBytesArrive) {
  std::u16string text;
  // In a u16string, u"\U0001F600" is a surrogate pair, so each repetition is four units or eight
  // bytes. With the two-byte mark in front, chunks of 1, 3 and 4097 split both single units and
  // pairs across reads.
  for (int i = 0; i < 5000; ++i) text += u"\U0001F600\u00E9x";
  const std::u16string doc = u"<a t='" + text + u"'>" + text + u"</a>";
  for (bool bigEndian : {true, false}) {
    const std::string bytes = (bigEndian ? "\xFE\xFF" : "\xFF\xFE") + Utf16(doc, bigEndian);
    const std::string whole = Events(bytes);
    ASSERT_EQ(whole.substr(0, 12), "L SD S:a A:t");
    for (int32_t chunk : {1, 3, 4097}) {
      CResult r = ParseBytes(bytes, "", nullptr, nullptr, chunk);
      EXPECT_TRUE(r.ok) << chunk << " " << r.message << " @" << r.line << ":" << r.column;
      // EXPECT_TRUE on == keeps the very long logs out of the failure output; only the chunk size
      // is printed.
      EXPECT_TRUE(r.log == whole) << chunk;
    }
  }
}

// Writes a file whose name has a space and a non-ASCII character, turns its path into a URL with
// Uri::FileNameToUrl, and parses it by that URL. Then three system ids that cannot be opened (a
// missing file, a bare relative name and an http URL) must each raise CParseException with that id
// at 0:0.
TEST(ParserInput, FilesByUrl) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelto-parser-test";
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "doc \xC3\xA9.xml";
  {
    std::ofstream out(file, std::ios::binary);
    out << "<a>x</a>";
  }
  Core::String url;
  ASSERT_TRUE(Uri::FileNameToUrl(Core::FromUtf8(file.string()), url));
  Core::XInterface<Sxp::IParser> parser = Core::Make<XmlParserPrivate::CParserFactory>()->CreateParser();
  Core::XInterface<CRecorder> r = Core::Make<CRecorder>();
  parser->SetDocumentHandler(r);
  parser->Parse(url);
  EXPECT_EQ(r->log, "L SD S:a C:x E ED L0");

  for (Core::String missing : {url + u"-missing", Core::String(u"relative.xml"), Core::String(u"http://x/a.xml")}) {
    try {
      parser->Parse(missing);
      // This line is reached only when Parse returned without throwing.
      ADD_FAILURE() << "parsed " << Core::ToUtf8(missing);
    } catch (const Sxp::CParseException& e) {
      EXPECT_EQ(e.GetMessage(), u"Cannot access document");
      EXPECT_EQ(e.GetSystemId(), missing);
      EXPECT_EQ(e.GetLineNumber(), 0);
      EXPECT_EQ(e.GetColumnNumber(), 0);
    }
  }
  // The directory is left behind when one of the ASSERTs above ends the test early.
  std::filesystem::remove_all(dir);
}

// Units handed out chunk by chunk, so that any unit can end a read.
class CUnits : public Core::IUnicodeStream {
public:
  CUnits(std::u16string text, size_t chunk) : m_text(std::move(text)), m_chunk(chunk) {}
  int32_t Read(char16_t* b, int32_t n) override {
    // k is the smallest of the caller's room, the units left and the chunk, so a read at the end
    // returns 0. For example, 10 units with a chunk of 3 come out in reads of 3, 3, 3, 1 and then
    // 0.
    size_t k = std::min({static_cast<size_t>(n), m_text.size() - m_pos, m_chunk});
    std::copy_n(m_text.data() + m_pos, k, b);
    m_pos += k;
    return static_cast<int32_t>(k);
  }
  // Only Read carries data; Write, Seek and Tell return 0.
  int32_t Write(const char16_t*, int32_t) override { return 0; }
  int32_t Seek(int32_t, int32_t) override { return 0; }
  int32_t Tell() override { return 0; }

private:
  std::u16string m_text;
  size_t m_chunk;
  // m_pos is the index of the next unit to hand out.
  size_t m_pos = 0;
};

// The events of a document read from units, or its error as Events gives it.
std::string UnitEvents(const std::u16string& text, size_t chunk = SIZE_MAX) {
  Core::XInterface<Sxp::IParser> parser = Core::Make<XmlParserPrivate::CParserFactory>()->CreateParser();
  Core::XInterface<CRecorder> r = Core::Make<CRecorder>();
  parser->SetDocumentHandler(r);
  Core::XInterface<XmlParserPrivate::CInputSource> s = Core::Make<XmlParserPrivate::CInputSource>();
  // The parser receives units that are already decoded, so no byte decoding or mark detection
  // takes place. The default chunk of SIZE_MAX lets n or the units left decide the size of each
  // read.
  s->SetCharacterStream(Core::Make<CUnits>(text, chunk));
  try {
    parser->ParseInputSource(s.Get());
  } catch (const Sxp::CParseException& e) {
    return "ERROR " + Core::ToUtf8(e.GetMessage()) + " " + std::to_string(e.GetLineNumber()) + ":" +
           std::to_string(e.GetColumnNumber());
  }
  return r->log;
}

TEST(ParserInput, CharacterStreamIsReadDirectly) {
  // The declaration's ISO-8859-1 name has no effect on units: U+4E2D, which that encoding cannot
  // hold, still comes through unchanged.
  EXPECT_EQ(UnitEvents(u"<?xml version='1.0' encoding='ISO-8859-1'?><a>\u4E2D</a>"), "L SD S:a C:\xE4\xB8\xAD E ED L0");
}

// A CR ending one read and the LF starting the next are one line end.
TEST(ParserInput, LineEndsDoNotDependOnHowTheUnitsArrive) {
  // Line ends are placed in text, in an attribute value, between tags, in processing instruction
  // data and in a comment. The CRLF and CR copies must give the events of the LF form. Chunks of 1
  // and 2 put the boundary between a CR and its LF in many places.
  std::u16string lf = u"<?xml version='1.0'?>\n<a v='x\ny'>\n";
  for (int i = 0; i < 700; ++i) lf += u"t\n\n<b c='\n'>\n</b><?p \nq?><!--\n-->";
  lf += u"</a>\n";
  std::u16string crlf, cr;
  for (char16_t c : lf) {
    crlf += c == u'\n' ? u"\r\n" : std::u16string(1, c);
    cr += c == u'\n' ? u'\r' : c;
  }
  const std::string whole = UnitEvents(lf);
  ASSERT_EQ(whole.substr(0, 12), "L SD S:a A:v");
  for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(1023), size_t(1024), SIZE_MAX}) {
    EXPECT_TRUE(UnitEvents(crlf, chunk) == whole) << chunk;
    EXPECT_TRUE(UnitEvents(cr, chunk) == whole) << chunk;
  }
  // Bytes too, also where the first CR comes late in a long document. (The
  // logs are long: a failure shows only the chunk.)
  const std::string late = Core::ToUtf8(lf.substr(0, lf.size() - 5) + u"\r\n\r</a>\r");
  const std::string lateEvents = Events(Core::ToUtf8(lf.substr(0, lf.size() - 5) + u"\n\n</a>\n"));
  // A chunk of 1 << 30 hands the whole document over in one read.
  for (int32_t chunk : {1, 4096, 1 << 30}) {
    EXPECT_TRUE(ParseBytes(Core::ToUtf8(crlf), "", nullptr, nullptr, chunk).log == whole) << chunk;
    EXPECT_TRUE(ParseBytes(late, "", nullptr, nullptr, chunk).log == lateEvents) << chunk;
  }
  // Lines count the same too.
  for (size_t chunk : {size_t(1), size_t(2), SIZE_MAX}) {
    EXPECT_EQ(UnitEvents(u"<a>\r\n\r\r\n\r\n<b></c>", chunk), "ERROR Mismatched end tag 5:7") << chunk;
  }
}

// The CRLF inside the attribute value comes out as one space ("1 2"). The CRLF and CR in the text
// come out as two LFs. The third case also has a line end inside the declaration, and the last
// case reads the byte \xE9 as ISO-8859-1.
TEST(ParserInput, LineEndsOfUtf16AndLatin1Documents) {
  const std::u16string doc = u"<a v='1\r\n2'>\u00E9\r\n\r</a>\r\n";
  const std::string events = "L SD S:a A:v C:1 2 EA C:\xC3\xA9\n\n E ED L0";
  EXPECT_EQ(Events("\xFE\xFF" + Utf16(doc, true)), events);
  EXPECT_EQ(Events("\xFF\xFE" + Utf16(doc, false)), events);
  EXPECT_EQ(Events("\xFF\xFE" + Utf16(u"<?xml version='1.0'\r\nencoding='UTF-16'?>\r\n" + doc, false)), events);
  EXPECT_EQ(Events("<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<a v='1\r\n2'>\xE9\r\n\r</a>"), events);
}

} // namespace
