/*
 * Turns serialiser output into bytes: units go either straight to a Unicode target or through the
 * encoder into a fixed buffer that Flush writes to a byte stream. PrepareOutput must run before
 * any output; it picks the encoder, makes the buffer and probes whether ASCII encodes as the same
 * single bytes, which lets the markup and escaping paths copy ASCII straight into the buffer.
 * Every path ends in Put, which reports how far the encoder got, so callers either throw at the
 * first refused unit or write it as a decimal character reference. PutCdata keeps its ']' count
 * between calls.
 */
#include "xml/writer/OutputWriter.h"

#include <algorithm>
#include <array>

#include "core/EncodingMap.h"
#include "core/Stream.h"
#include "xml/writer/WriterException.h"

namespace XmlWriter {

namespace {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Replacement text of each ASCII unit per escaping mode; null leaves it as it is.
// A reader normalises raw tab, CR and LF in a value to spaces and a raw CR in
// text to LF, so these are written as references to come back unchanged.
using CEscapeTable = std::array<const char16_t*, 128>;

constexpr CEscapeTable MakeTable(bool attribute, bool html) {
  CEscapeTable t{};
  t[u'&'] = u"&amp;";
  t[u'>'] = u"&gt;";
  t[u'\r'] = u"&#13;";
  if (!html) t[u'<'] = u"&lt;";
  if (attribute) {
    t[u'"'] = u"&quot;";
    t[u'\n'] = u"&#10;";
    t[u'\t'] = u"&#9;";
  }
  return t;
}

constexpr CEscapeTable kTextTable = MakeTable(false, false);
constexpr CEscapeTable kAttributeTable = MakeTable(true, false);
constexpr CEscapeTable kHtmlAttributeTable = MakeTable(true, true);
constexpr CEscapeTable kNoTable{};

// Indexed by the EEscape value, so the array must list the tables in the enum's order: text,
// attribute, HTML attribute, none.
const CEscapeTable& TableOf(int mode) {
  static const CEscapeTable* const tables[] = {&kTextTable, &kAttributeTable, &kHtmlAttributeTable, &kNoTable};
  return *tables[mode];
}

constexpr char16_t kSpaces[] = u"                                                                ";
constexpr int32_t kSpaceCount = sizeof(kSpaces) / sizeof(kSpaces[0]) - 1;

} // namespace

COutputWriter::COutputWriter() = default;
COutputWriter::~COutputWriter() = default;

void COutputWriter::SetEncodingHandler(Unicode::CEncodingMap* map) { m_encodingMap = map; }

// Stream and target exclude each other: setting one clears the other, and Put chooses its path by
// which is set.
void COutputWriter::SetOutputStream(Core::IStream* stream) {
  m_stream = stream;
  m_target = nullptr;
}

void COutputWriter::SetOutputTarget(Core::IUnicodeStream* target) {
  m_target = target;
  m_stream = nullptr;
}

void COutputWriter::SetOutputOptions(Xslt::COutputOptions* options) { m_options = options; }

Xslt::COutputOptions& COutputWriter::Options() {
  if (!m_options) m_options = new Xslt::COutputOptions();
  return *m_options;
}

void COutputWriter::PrepareOutput(const Core::String& encodingName) {
  Unicode::CEncoding* encoder = m_encodingMap ? m_encodingMap->Find(encodingName) : nullptr;
  if (!encoder) throw CWriterException(CWriterException::kUnsupportedEncoding, encodingName);
  m_encoder = encoder;
  // A valid pair tests whether the encoder holds characters beyond the BMP; PutReferences relies
  // on the answer.
  const char16_t pair[2] = {0xD800, 0xDC00};
  m_pairsEncodable = m_encoder->CountUnencodable(pair, 2) == 0;
  // Only byte output needs the buffer, since a target takes units directly; a buffer made by an
  // earlier run is reused.
  if (!m_target && !m_buffer) m_buffer = std::make_unique<uint8_t[]>(kBufferSize);
  m_fill = 0;
  m_asciiBytes = false;
  if (m_buffer) {
    static constexpr char16_t kProbe[] = u"<&#;>\"\r\n azAZ09";
    constexpr int32_t kProbeLength = sizeof(kProbe) / sizeof(kProbe[0]) - 1;
    uint8_t bytes[2 * kProbeLength];
    int32_t written = 0;
    bool unencodable = false;
    int32_t used = m_encoder->Encode(kProbe, kProbeLength, bytes, sizeof(bytes), written, unencodable);
    // The ASCII fast paths are allowed only if every probe unit was consumed and gave exactly one
    // byte of the same value.
    m_asciiBytes = used == kProbeLength && written == kProbeLength;
    for (int32_t i = 0; m_asciiBytes && i < kProbeLength; ++i) m_asciiBytes = bytes[i] == kProbe[i];
  }
  m_cdataBrackets = 0;
  m_started = true;
  int32_t markLength = 0;
  const char16_t* mark = m_encoder->GetByteOrderMark(markLength);
  // The mark goes through PutAll, so it is the first thing in the buffer or target.
  if (markLength > 0) PutAll(mark, markLength);
}

void COutputWriter::Flush() {
  if (m_fill == 0) return;
  // A result cut short must not pass for a complete one.
  if (!m_stream || m_stream->Write(m_buffer.get(), m_fill) != m_fill)
    throw CWriterException(CWriterException::kWriteFailed);
  m_fill = 0;
}

int32_t COutputWriter::Put(const char16_t* units, int32_t count) {
  if (count <= 0) return 0;
  if (m_target) {
    // The target gets the units unencoded, so the whole count is reported unless the write comes
    // up short, which throws.
    if (m_target->Write(units, count) != count) throw CWriterException(CWriterException::kWriteFailed);
    return count;
  }
  int32_t done = 0;
  while (done < count) {
    if (m_fill == kBufferSize) Flush();
    int32_t written = 0;
    bool unencodable = false;
    int32_t used = m_encoder->Encode(units + done, count - done, m_buffer.get() + m_fill, kBufferSize - m_fill,
                                     written, unencodable);
    m_fill += written;
    done += used;
    // Stops at a unit the encoder refuses, so done points at it for the caller.
    if (unencodable) break;
    if (used == 0) {
      // The next character's bytes do not fit in what is left of the buffer.
      if (m_fill == 0) break;
      Flush();
    }
  }
  return done;
}

void COutputWriter::PutAll(const char16_t* units, int32_t count) {
  int32_t done = Put(units, count);
  // units[done] is the first unit the encoder refused.
  if (done < count) ThrowUnsupported(units[done]);
}

void COutputWriter::PutSpaces(int32_t count) {
  while (count > 0) {
    // Writes slices of the constant string, at most kSpaceCount units each.
    int32_t n = count < kSpaceCount ? count : kSpaceCount;
    Put(Core::StringView(kSpaces, n));
    count -= n;
  }
}

void COutputWriter::ThrowUnsupported(char16_t unit) {
  throw CWriterException(CWriterException::kUnsupportedCharacter, Core::String(1, unit));
}

void COutputWriter::PutVerbatim(const char16_t* units, int32_t count) {
  // Names are short and mostly ASCII: copy that part straight into the buffer.
  if (m_asciiBytes && count <= kBufferSize - m_fill) {
    uint8_t* out = m_buffer.get() + m_fill;
    int32_t i = 0;
    // Copies up to the first non-ASCII unit; that unit and everything after it go through PutAll,
    // which throws on any unit the encoder refuses.
    while (i < count && units[i] < 0x80) {
      out[i] = static_cast<uint8_t>(units[i]);
      ++i;
    }
    m_fill += i;
    units += i;
    count -= i;
  }
  PutAll(units, count);
}

const char16_t* COutputWriter::PutReferences(const char16_t* units, const char16_t* end) {
  // The stretch is the number of leading units the encoder refuses, at least one because the
  // caller stopped here.
  int32_t stretch = m_encoder->CountUnencodable(units, static_cast<int32_t>(end - units));
  if (stretch < 1) stretch = 1;
  const char16_t* stop = units + stretch;
  char16_t ref[16];
  while (units < stop) {
    char16_t c = *units++;
    uint32_t cp = c;
    // Where pairs are representable a surrogate is here only for want of its
    // partner, and no reference could stand for it.
    if (m_pairsEncodable) ThrowUnsupported(c);
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      // A surrogate needs the unit after it; at the end of the stretch there is none.
      if (units == stop) throw CWriterException(CWriterException::kInvalidSurrogatePair);
      if (!IsHighSurrogate(c) || !IsLowSurrogate(*units)) ThrowUnsupported(c);
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as &#128512;.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*units++ - 0xDC00);
    }
    // "&#" digits ";" assembled backwards
    int32_t pos = 16;
    // Sixteen units suffice: the largest code point has seven decimal digits, plus "&#" and ";".
    ref[--pos] = u';';
    do {
      ref[--pos] = static_cast<char16_t>(u'0' + cp % 10);
      cp /= 10;
    } while (cp);
    ref[--pos] = u'#';
    ref[--pos] = u'&';
    Put(Core::StringView(ref + pos, 16 - pos));
  }
  return stop;
}

void COutputWriter::PutRun(const char16_t* units, const char16_t* end) {
  while (units < end) {
    // Alternates encodable spans with reference stretches until the run is used up.
    units += Put(units, static_cast<int32_t>(end - units));
    if (units < end) units = PutReferences(units, end);
  }
}

void COutputWriter::PutEscaped(const char16_t* units, int32_t count, EEscape mode) {
  if (count <= 0) return;
  const CEscapeTable& table = TableOf(static_cast<int>(mode));
  const bool htmlAttribute = mode == EEscape::kHtmlAttribute;
  const char16_t* end = units + count;
  const char16_t* p = units;
  if (m_asciiBytes) {
    // ASCII that needs no reference goes straight into the buffer in the
    // same pass that looks for what does.
    while (p < end) {
      // Each pass copies at most what the free buffer holds, so the inner loop needs no space
      // check per byte.
      if (m_fill == kBufferSize) Flush();
      uint8_t* out = m_buffer.get() + m_fill;
      const char16_t* stop = p + std::min<ptrdiff_t>(end - p, kBufferSize - m_fill);
      while (p < stop) {
        char16_t c = *p;
        // Stops at a non-ASCII unit or at one with a replacement; in an HTML attribute a '&'
        // before '{' stays literal.
        if (c >= 0x80 || (table[c] && !(htmlAttribute && c == u'&' && p + 1 < end && p[1] == u'{'))) break;
        *out++ = static_cast<uint8_t>(c);
        ++p;
      }
      m_fill = static_cast<int32_t>(out - m_buffer.get());
      // Either the buffer filled or the input ended; the outer loop flushes or finishes.
      if (p == stop) continue;
      if (*p < 0x80) {
        Put(Core::StringView(table[*p]));
        ++p;
        continue;
      }
      const char16_t* other = p;
      while (p < end && *p >= 0x80) ++p;
      PutRun(other, p);
    }
    return;
  }
  // Units with no replacement collect in run and are written by one PutRun before each
  // replacement.
  const char16_t* run = units;
  while (p < end) {
    char16_t c = *p;
    if (c < 0x80) {
      const char16_t* replacement = table[c];
      if (!replacement || (htmlAttribute && c == u'&' && p + 1 < end && p[1] == u'{')) {
        ++p;
        continue;
      }
      PutRun(run, p);
      Put(Core::StringView(replacement));
      run = ++p;
    } else {
      ++p;
    }
  }
  PutRun(run, end);
}

bool COutputWriter::PutCdata(const char16_t* units, int32_t count) {
  const char16_t* end = units + count;
  const char16_t* run = units;
  const char16_t* p = units;
  // Starts from the ']' count the open section already ends with, so "]]" at the end of one call
  // and '>' at the start of the next are still split.
  int brackets = m_cdataBrackets;
  bool open = true;
  // Writes [run, to) into the section, leaving it to write references.
  auto flushRun = [&](const char16_t* to) {
    while (run < to) {
      if (!open) {
        Put(u"<![CDATA[");
        open = true;
      }
      run += Put(run, static_cast<int32_t>(to - run));
      if (run < to) {
        Put(u"]]>");
        open = false;
        // The refused units go out as references between sections, since a CDATA section cannot
        // hold a reference.
        run = PutReferences(run, to);
      }
    }
  };
  while (p < end) {
    char16_t c = *p;
    if (c == u']') {
      if (brackets < 2) ++brackets;
      ++p;
      continue;
    }
    if (c == u'>' && brackets == 2) {
      // "]]>" would end the section: end it after "]]" and put '>' in a new one.
      flushRun(p);
      // If a reference already closed the section, no split is needed; the next flushRun opens a
      // section before the '>'.
      if (open) Put(u"]]><![CDATA[");
      brackets = 0;
      ++p;
      continue;
    }
    brackets = 0;
    ++p;
  }
  flushRun(end);
  // A closed section ends with no brackets to count; the next section starts afresh.
  m_cdataBrackets = open ? brackets : 0;
  return open;
}

void COutputWriter::PutCommentText(Core::StringView text) {
  size_t n = text.size();
  size_t i = 0;
  size_t run = 0;
  for (; i < n; ++i) {
    // For "a--b-": "a-", a space, then "-b-" and a space, giving "a- -b- ".
    if (text[i] == u'-' && (i + 1 == n || text[i + 1] == u'-')) {
      PutVerbatim(text.substr(run, i + 1 - run));
      Put(u" ");
      run = i + 1;
    }
  }
  PutVerbatim(text.substr(run));
}

void COutputWriter::PutProcessingInstruction(Core::StringView target, Core::StringView data,
                                             Core::StringView close) {
  Put(u"<?");
  PutVerbatim(target);
  // The space between target and data appears only when there is data.
  if (!data.empty()) Put(u" ");
  size_t n = data.size();
  size_t run = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    // The split falls after '?', so the '>' begins the next verbatim run.
    if (data[i] == u'?' && data[i + 1] == u'>') {
      PutVerbatim(data.substr(run, i + 1 - run));
      Put(u" ");
      run = i + 1;
    }
  }
  PutVerbatim(data.substr(run));
  Put(close);
}

} // namespace XmlWriter
