/*
 * Reads one document by driving the tokenizer token by token and reporting each piece to the
 * document handler as it goes. ParseInputSource settles the caller's encoding, opens a reader and
 * the tokenizer, and runs ParseDocument, which reads the XML declaration, misc, doctype, the root
 * element and misc, in the order XML's grammar gives them. Every Parse method expects the current
 * token to be ready and leaves the one after its construct current. Open elements live on a flat
 * stack of names rather than on the call stack. Errors pass through ThrowError, which tells the
 * error handler before throwing.
 */
#include "xml/parser/Parser.h"

#include "core/StringHelpers.h"

namespace XmlParserPrivate {

namespace {

// Folds only ASCII A to Z, so "UTF-8" equals "utf-8"; any other unit must match exactly, and
// strings of different lengths never match.
bool EqualsNoCase(Core::StringView a, Core::StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    // Adding 32 maps 'A' (65) to 'a' (97).
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Takes int32_t so that kEnd (-1) from GetChar is neither a letter nor a digit.
bool IsAsciiLetter(int32_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(int32_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

// Factory ---------------------------------------------------------------------

Core::XInterface<Sxp::IParser> CParserFactory::CreateParser() { return Core::XInterface<Sxp::IParser>(new CParser()); }

// Parser ----------------------------------------------------------------------

CParser::CParser() : m_tokenizer(*this) {
  m_locator = Core::Make<CLocator>(*this);
  m_encodings[0] = Core::Make<Unicode::CUtf8Encoding>();
  m_encodings[1] = Core::Make<Unicode::CUtf16Encoding>(true);
  m_encodings[2] = Core::Make<Unicode::CIso88591Encoding>();
  // As in XML's own declarations, lt and amp get character references rather than the bare
  // character, so their text, read again, gives the character and not markup.
  const char16_t* names[5] = {u"lt", u"gt", u"amp", u"apos", u"quot"};
  const char16_t* texts[5] = {u"&#60;", u">", u"&#38;", u"'", u"\""};
  for (int i = 0; i < 5; ++i) {
    m_predefined[i].name = names[i];
    m_predefined[i].replacementText = texts[i];
  }
}

CParser::~CParser() { m_tokenizer.Close(); }

// Searches in the order the constructor filled m_encodings, and returns the first match or null.
Unicode::CEncoding* CParser::FindEncoding(Core::StringView name) const {
  for (const auto& e : m_encodings) {
    if (EqualsNoCase(e->GetName(), name)) return e.Get();
  }
  return nullptr;
}

CEntity* CParser::FindGeneralEntity(Core::StringView name) const {
  // The five predefined names are checked before the DTD, so a DTD that declares one of them does
  // not replace it.
  for (const CEntity& e : m_predefined) {
    if (e.name == name) return const_cast<CEntity*>(&e);
  }
  // With no DTD only the five predefined names resolve.
  return m_dtd ? m_dtd->FindGeneralEntity(name) : nullptr;
}

CEntity* CParser::FindParameterEntity(Core::StringView name) const {
  return m_dtd ? m_dtd->FindParameterEntity(name) : nullptr;
}

// The handler sees the error before it is thrown; if Error throws, that exception leaves instead.
void CParser::ThrowError(int32_t code) {
  CXmlException error(*this, code);
  if (m_errorHandler) m_errorHandler->Error(error);
  throw error;
}

void CParser::WarnNotExpanded(Core::StringView name) {
  // emplace reports false for a name already present, so each name warns once per parse (the set
  // is cleared when a parse starts); with no handler nothing is recorded.
  if (!m_errorHandler || !m_notExpanded.emplace(name).second) return;
  m_errorHandler->Warning(CXmlException(*this, WarningEntityNotExpanded, name));
}

void CParser::Parse(Core::StringView systemId) {
  Core::XInterface<CInputSource> source = Core::Make<CInputSource>();
  source->SetSystemId(Core::String(systemId));
  ParseInputSource(source.Get());
}

void CParser::ParseInputSource(CInputSource* source) {
  // Holds a reference so that the source stays alive for the whole parse, even when the caller
  // kept none.
  Core::XInterface<CInputSource> hold(source);
  try {
    m_currentEncoding = nullptr;
    Core::String encoding = source->GetEncoding();
    if (!encoding.empty()) {
      // A caller-named encoding is checked before anything is read; an unknown one fails at once.
      m_currentEncoding = FindEncoding(encoding);
      if (!m_currentEncoding) ThrowError(ErrorUnsupportedEncoding);
    }
    m_publicId = source->GetPublicId();
    m_systemId = source->GetSystemId();
    m_declarationSettled = false;
    m_notExpanded.clear();
    Core::XInterface<CInputSourceReader> reader = Core::Make<CInputSourceReader>(*this, source);
    // A raw pointer into the local reader: it is valid only while reader lives, so every way out
    // of the try nulls it.
    m_documentReader = reader.Get();
    m_tokenizer.Open(reader.Get());
    // Drops any DTD left by an earlier parse before the first token is read.
    m_dtd.reset();
    // Primes the first token for ParseDocument.
    Next();
    ParseDocument();
    // Anything after the root element and its trailing misc is an epilog error.
    if (Kind() != CTokenizer::TokEnd) {
      m_tokenizer.Close();
      ThrowError(ErrorBadEpilog);
    }
    m_dtd.reset();
    m_tokenizer.Close();
    m_documentReader = nullptr;
  } catch (const CInputSourceException&) {
    m_tokenizer.Close();
    m_documentReader = nullptr;
    ThrowError(ErrorCannotAccess);
  } catch (...) {
    m_tokenizer.Close();
    m_documentReader = nullptr;
    throw;
  }
}

bool CParser::AcceptText(int32_t kind, Core::String& text) {
  // The text is copied before NextToken replaces it.
  if (m_tokenizer.Kind() != kind) return false;
  text = m_tokenizer.Text();
  m_tokenizer.NextToken();
  return true;
}

void CParser::ExpectNameToken(Core::String& text) {
  if (!AcceptText(CTokenizer::TokName, text) && !AcceptText(CTokenizer::TokNameToken, text)) {
    ThrowError(ErrorMissingNameToken);
  }
}

void CParser::ExpectEq() {
  Accept(CTokenizer::TokSpace);
  Expect(CTokenizer::TokEq, ErrorMissingEq);
  Accept(CTokenizer::TokSpace);
}

void CParser::ParseDocument() {
  // The locator is set before StartDocument, so the handler can ask for positions from the start,
  // and it is withdrawn after EndDocument.
  if (m_doc) {
    m_doc->SetDocumentLocator(m_locator.Get());
    m_doc->StartDocument();
  }
  ParseXmlDeclaration();
  ParseMisc();
  ParseDoctype();
  ParseMisc();
  ParseRootElement();
  ParseMisc();
  if (m_doc) {
    m_doc->EndDocument();
    m_doc->SetDocumentLocator(nullptr);
  }
}

// XML declaration -------------------------------------------------------------

bool CParser::ReadPseudoAttribute(Core::String& name, Core::String& value) {
  CTokenizer& t = m_tokenizer;
  // Reads characters, not tokens. A pseudo-attribute must follow whitespace; otherwise the
  // character is given back and false tells the caller the declaration's attributes are over.
  // After spaces, only the first non-space character is given back.
  int32_t c = t.GetChar();
  if (!Core::IsXmlSpace(c)) {
    t.UngetChar(c);
    return false;
  }
  do {
    c = t.GetChar();
  } while (Core::IsXmlSpace(c));
  if (!CCharacterClasses::IsNameStart(static_cast<char16_t>(c))) {
    t.UngetChar(c);
    return false;
  }
  name.assign(1, static_cast<char16_t>(c));
  for (c = t.GetChar(); CCharacterClasses::IsNameChar(static_cast<char16_t>(c)); c = t.GetChar()) {
    name.push_back(static_cast<char16_t>(c));
  }
  while (Core::IsXmlSpace(c)) c = t.GetChar();
  // Spaces are allowed on each side of '='.
  if (c != u'=') ThrowError(ErrorBadXmlDecl);
  do {
    c = t.GetChar();
  } while (Core::IsXmlSpace(c));
  if (c != u'"' && c != u'\'') ThrowError(ErrorBadXmlDecl);
  int32_t quote = c;
  value.clear();
  for (c = t.GetChar(); c != quote; c = t.GetChar()) {
    // Values may hold only ASCII letters, digits and "_.:-", which version numbers, encoding names
    // and yes/no all fit; the other quote character is an error.
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_' && c != u'.' && c != u':' && c != u'-') {
      ThrowError(ErrorBadXmlDecl);
    }
    value.push_back(static_cast<char16_t>(c));
  }
  return true;
}

void CParser::ParseXmlDeclaration() {
  // Without a declaration nothing can name the encoding later, so it is settled at once.
  if (Kind() != CTokenizer::TokXmlDecl) {
    m_declarationSettled = true;
    return;
  }
  Core::String name, value, encoding;
  // version must come first and must not be empty.
  if (!ReadPseudoAttribute(name, value) || name != u"version" || value.empty()) ThrowError(ErrorBadXmlDecl);
  auto checkStandalone = [&] {
    if (name != u"standalone" || (value != u"yes" && value != u"no")) ThrowError(ErrorBadXmlDecl);
  };
  // The order is version, encoding, standalone, each after version optional: for version="1.0"
  // standalone="yes" the else branch checks standalone, and an encoding placed after standalone
  // fails that check.
  if (ReadPseudoAttribute(name, value)) {
    if (name == u"encoding") {
      if (!value.empty()) {
        // ':' passes ReadPseudoAttribute but is rejected in an encoding name, as is a first
        // character that is not a letter; an empty value is let through and ignored below.
        if (!IsAsciiLetter(value[0]) || value.find(u':') != Core::String::npos) ThrowError(ErrorBadXmlDecl);
      }
      encoding = value;
      if (ReadPseudoAttribute(name, value)) checkStandalone();
    } else {
      checkStandalone();
    }
  }
  int32_t c;
  // The last ReadPseudoAttribute may have eaten the spaces already and given back the '?'.
  do {
    c = m_tokenizer.GetChar();
  } while (Core::IsXmlSpace(c));
  if (c != u'?' || m_tokenizer.GetChar() != u'>') ThrowError(ErrorBadXmlDecl);
  // The encoding is settled only once the whole declaration is read, and before Next reads the
  // first token after it.
  if (!encoding.empty()) SettleEncoding(encoding);
  m_declarationSettled = true;
  Next();
}

void CParser::SettleEncoding(Core::StringView declared) {
  // An unknown name fails before any other check.
  Unicode::CEncoding* found = FindEncoding(declared);
  if (!found) ThrowError(ErrorUnsupportedEncoding);
  if (m_currentEncoding) {
    // The caller's encoding stays; the document must agree with it.
    if (!EqualsNoCase(declared, m_currentEncoding->GetName())) ThrowError(ErrorMismatchedEncoding);
    return;
  }
  // A byte-order mark names the encoding the bytes are in, a UTF-16 one its
  // byte order too: that encoding stays, and a declaration naming another
  // would only misread the rest.
  const Unicode::CEncoding* detected = m_documentReader ? m_documentReader->GetDetectedEncoding() : nullptr;
  if (detected && m_documentReader->HasByteOrderMark()) {
    if (!EqualsNoCase(declared, detected->GetName())) ThrowError(ErrorMismatchedEncoding);
    return;
  }
  // With no caller encoding and no byte-order mark, the declared encoding becomes the current one:
  // bytes detected as UTF-8 that declare ISO-8859-1 are from here on in ISO-8859-1.
  m_currentEncoding = found;
}

// Prolog, elements and content ------------------------------------------------

void CParser::ParseMisc() {
  for (;;) {
    // Stops at the first token that is not space, comment or PI, leaving it current.
    switch (Kind()) {
    case CTokenizer::TokSpace:
      Next();
      break;
    case CTokenizer::TokComment:
      ParseComment();
      break;
    case CTokenizer::TokPi:
      ParseProcessingInstruction();
      break;
    default:
      return;
    }
  }
}

void CParser::ParseComment() {
  if (m_doc) m_doc->StartComment();
  int32_t n;
  // Reads the comment in chunks of up to 1024 units, the size of m_buffer, so a long comment
  // reaches the handler as several Characters calls between StartComment and EndComment.
  while ((n = m_tokenizer.ReadCommentText(m_buffer, 1024)) > 0) {
    if (m_doc) m_doc->Characters(m_buffer, n);
  }
  if (m_doc) m_doc->EndComment();
  Next();
}

void CParser::ParseProcessingInstruction() {
  m_tokenizer.ReadPiData(m_data);
  if (m_doc) m_doc->ProcessingInstruction(m_tokenizer.Text(), m_data);
  Next();
}

// Plain runs go to the handler where they lie; references and what else
// needs a look of its own come through the buffer.
void CParser::ParseCharacterData() {
  for (;;) {
    const char16_t* run = nullptr;
    bool atMarkup = false;
    // A count of 0 without atMarkup means TakeDataRun declined and read nothing, so
    // ReadCharacterData builds the chunk in m_buffer.
    int32_t n = m_tokenizer.TakeDataRun(run, 1024, atMarkup);
    if (n == 0 && !atMarkup) {
      n = m_tokenizer.ReadCharacterData(m_buffer, 1024);
      run = m_buffer;
    }
    // A count of 0 ends the data, including an empty run at markup.
    if (n <= 0) break;
    if (m_doc) m_doc->Characters(run, n);
    if (atMarkup) break;
  }
  Next();
}

void CParser::ParseCdata() {
  if (m_doc) m_doc->StartCdata();
  int32_t n;
  while ((n = m_tokenizer.ReadCdataText(m_buffer, 1024)) > 0) {
    if (m_doc) m_doc->Characters(m_buffer, n);
  }
  if (m_doc) m_doc->EndCdata();
  Next();
}

// Elements nest without recursion: the names of the open elements are kept
// end to end in one string.
void CParser::ParseRootElement() {
  m_openNames.clear();
  m_openStarts.clear();
  // An empty-element root needs no content loop.
  if (ParseStartTag()) {
    Next();
    return;
  }
  // Content mode is on only between tags; each tag is read with it off.
  m_tokenizer.SetContentMode(true);
  Next();
  for (;;) {
    switch (Kind()) {
    // A reference the tokenizer left unexpanded is reported as skipped.
    case CTokenizer::TokEntityRef:
      WarnNotExpanded(m_tokenizer.Text());
      if (m_doc) m_doc->SkippedEntity(m_tokenizer.Text());
      Next();
      continue;
    case CTokenizer::TokStartTag:
      m_tokenizer.SetContentMode(false);
      ParseStartTag();
      m_tokenizer.SetContentMode(true);
      Next();
      continue;
    case CTokenizer::TokData:
      ParseCharacterData();
      continue;
    case CTokenizer::TokCdata:
      ParseCdata();
      continue;
    case CTokenizer::TokComment:
      ParseComment();
      continue;
    case CTokenizer::TokPi:
      ParseProcessingInstruction();
      continue;
    default:
      break;
    }
    // Any other token is taken as an end tag; ParseEndTag fails unless it is one, so running out
    // of input with elements open raises ErrorMissingEndTag.
    m_tokenizer.SetContentMode(false);
    ParseEndTag();
    // An empty stack means the root has closed; the next token is read with content mode off.
    if (m_openStarts.empty()) {
      Next();
      return;
    }
    m_tokenizer.SetContentMode(true);
    Next();
  }
}

bool CParser::ParseStartTag() {
  if (Kind() != CTokenizer::TokStartTag) ThrowError(ErrorMissingStartTag);
  // A tag of a name alone is read where it lies.
  Core::StringView plain;
  const bool whole = m_tokenizer.PeekNameAndClose(plain);
  if (!whole) {
    Next();
    if (Kind() != CTokenizer::TokName) ThrowError(ErrorMissingName);
  }
  // Allows 2048 open elements; the 2049th nested start tag fails.
  if (static_cast<int32_t>(m_openStarts.size()) >= kMaxElementDepth) {
    // Raised after the name, where it always was.
    if (whole) Next();
    ThrowError(ErrorElementTooDeep);
  }
  // Where this name begins: with "a" open and then "bc", m_openNames is "abc" and m_openStarts is
  // [0, 1].
  int32_t start = static_cast<int32_t>(m_openNames.size());
  m_openStarts.push_back(start);
  if (whole) {
    m_openNames += plain;
    m_tokenizer.TakeNameAndClose(plain.size());
  } else {
    m_openNames += m_tokenizer.Text();
    Next();
  }
  // Written names are reset for each tag; the index is cleared only if it was used.
  m_writtenNames.clear();
  m_writtenStarts.clear();
  if (m_writtenIndex.GetCount()) m_writtenIndex.Clear();
  // The view lies in m_openNames and is valid only until that string changes.
  if (m_doc) m_doc->StartElement(Core::StringView(m_openNames).substr(static_cast<size_t>(start)));
  Accept(CTokenizer::TokSpace);
  // ParseAttribute fails on any token that is not a name, so a stray token cannot loop here.
  while (Kind() != CTokenizer::TokTagClose && Kind() != CTokenizer::TokEmptyClose) {
    ParseAttribute();
    Accept(CTokenizer::TokSpace);
  }
  // Runs after every written attribute is known, so a written one suppresses its default.
  AddAttributeDefaults();
  if (Kind() == CTokenizer::TokEmptyClose) {
    if (m_doc) m_doc->EndElement();
    m_openNames.resize(static_cast<size_t>(start));
    m_openStarts.pop_back();
    return true;
  }
  // False leaves the tag close current; the caller moves past it.
  return false;
}

namespace {
// Up to this many names in a start tag are compared one by one.
constexpr size_t kScanLimit = 16;

uint32_t WrittenHash(Core::StringView name) { return static_cast<uint32_t>(Core::KeyedHash(name)); }

} // namespace

// The first 16 names are compared one by one. The 17th call, with count 16, puts those 16 into the
// index and then looks up; every later call looks up only.
void CParser::AddWrittenName(Core::StringView name) {
  size_t count = m_writtenStarts.size();
  if (count < kScanLimit) {
    for (size_t i = 0; i < count; ++i) {
      if (WrittenName(i) == name) ThrowError(ErrorRepeatedAttribute);
    }
    m_writtenStarts.push_back(static_cast<int32_t>(m_writtenNames.size()));
    m_writtenNames += name;
    return;
  }
  if (count == kScanLimit) {
    for (size_t i = 0; i < count; ++i) m_writtenIndex.Add(WrittenHash(WrittenName(i)), static_cast<int32_t>(i));
  }
  uint32_t hash = WrittenHash(name);
  if (FindWritten(name, hash) >= 0) ThrowError(ErrorRepeatedAttribute);
  m_writtenStarts.push_back(static_cast<int32_t>(m_writtenNames.size()));
  m_writtenNames += name;
  m_writtenIndex.Add(hash, static_cast<int32_t>(count));
}

void CParser::ParseAttribute() {
  if (Kind() != CTokenizer::TokName) ThrowError(ErrorMissingName);
  // The name is stored before Next replaces the token's text.
  AddWrittenName(m_tokenizer.Text());
  Next();
  // This view into m_writtenNames is valid only until the next name is added.
  if (m_doc) m_doc->StartAttribute(WrittenName(m_writtenStarts.size() - 1));
  ExpectEq();
  if (Kind() != CTokenizer::TokQuote) ThrowError(ErrorBadAttributeValue);
  int32_t n;
  while ((n = m_tokenizer.ReadAttributeValue(m_buffer, 1024)) > 0) {
    if (m_doc) m_doc->Characters(m_buffer, n);
  }
  Next();
  if (m_doc) m_doc->EndAttribute();
}

void CParser::AddAttributeDefaults() {
  // With no handler, defaults are neither sent nor charged.
  if (!m_dtd || !m_doc) return;
  Core::StringView element = Core::StringView(m_openNames).substr(static_cast<size_t>(m_openStarts.back()));
  const CBoundAttributes* bound = m_dtd->FindAttributes(element);
  if (!bound) return;
  // Many written attributes against many declared ones: look up, not scan.
  const bool inSet = m_writtenStarts.size() > kScanLimit;
  for (const CAttribute* a : bound->defaulted) {
    bool written = false;
    if (inSet) {
      written = FindWritten(a->name, WrittenHash(a->name)) >= 0;
    } else {
      for (size_t i = 0; i < m_writtenStarts.size() && !written; ++i) written = WrittenName(i) == a->name;
    }
    if (written) continue;
    // Defaults repeat on every element: bound them like entity text, so a
    // small document cannot build a huge tree.
    m_tokenizer.ChargeExpansion(static_cast<int64_t>(a->name.size() + a->defaultValue.size()) + 1,
                                ErrorDefaultsTooLarge);
    m_doc->StartAttribute(a->name);
    m_doc->Characters(a->defaultValue.data(), static_cast<int32_t>(a->defaultValue.size()));
    m_doc->EndAttribute();
  }
}

void CParser::ParseEndTag() {
  if (Kind() != CTokenizer::TokEndTag) ThrowError(ErrorMissingEndTag);
  // Called only while at least one element is open, so back() is valid.
  size_t start = static_cast<size_t>(m_openStarts.back());
  const Core::StringView open = Core::StringView(m_openNames).substr(start);
  // The usual end tag, the open element's name and ">", is read where it lies.
  Core::StringView plain;
  // The fast path is taken only when the name matches; any other form is read again as tokens, so
  // mismatches get the usual errors.
  if (m_tokenizer.PeekNameAndClose(plain) && plain == open) {
    m_tokenizer.TakeNameAndClose(plain.size());
    if (m_doc) m_doc->EndElement();
    m_openNames.resize(start);
    m_openStarts.pop_back();
    return;
  }
  Next();
  if (Kind() != CTokenizer::TokName) ThrowError(ErrorMissingName);
  // The name is compared where the tokenizer holds it, before the next token
  // replaces it; a mismatch is raised where it always was.
  const bool matches = open == Core::StringView(m_tokenizer.Text());
  Next();
  // EndElement goes out before the close and the name are checked, so a handler may see it just
  // before an error.
  if (m_doc) m_doc->EndElement();
  Accept(CTokenizer::TokSpace);
  // A missing '>' is reported before a mismatched name.
  if (Kind() != CTokenizer::TokTagClose) ThrowError(ErrorMissingTagClose);
  if (!matches) ThrowError(ErrorMismatchedEndTag);
  m_openNames.resize(start);
  m_openStarts.pop_back();
}

} // namespace XmlParserPrivate
