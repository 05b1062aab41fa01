/*
 * Writes XML from a stream of document events. SettleOptions checks and defaults the version,
 * encoding and indent; Prepare resets the writer and element stack; StartDocument runs both and
 * writes the declaration. Start tags stay open so attributes and namespace declarations can
 * follow; the next content closes them with '>', or an end with no content closes them with "/>".
 * The doctype is written just before the first element. Indentation adds a line break and spaces
 * only between markup, never next to text.
 */
#include "xml/writer/XmlOutputHandler.h"

#include "xml/writer/WriterException.h"

namespace XsltPrivate {

using XmlWriter::CWriterException;

namespace {

inline bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Accepts any nonempty mix of ASCII letters, digits, '_', '.', ':' and '-'; no further structure
// is required.
bool IsVersionSyntax(Core::StringView v) {
  if (v.empty()) return false;
  for (char16_t c : v)
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_' && c != u'.' && c != u':' && c != u'-') return false;
  return true;
}

bool IsEncodingSyntax(Core::StringView e) {
  if (e.empty() || !IsAsciiLetter(e[0])) return false;
  for (char16_t c : e.substr(1))
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'.' && c != u'_' && c != u'-') return false;
  return true;
}

} // namespace

CXmlOutputHandler::CXmlOutputHandler() = default;
CXmlOutputHandler::~CXmlOutputHandler() = default;

void CXmlOutputHandler::SettleOptions(const char16_t* defaultVersion, bool defaultIndent) {
  Xslt::COutputOptions& options = Options();
  m_version = defaultVersion;
  // Only a version the options give is checked; otherwise the getter leaves the default in place.
  if (options.GetVersion(m_version) && !IsVersionSyntax(m_version))
    throw CWriterException(CWriterException::kInvalidVersion, m_version);
  m_encodingName = u"UTF-8";
  if (options.GetEncoding(m_encodingName) && !IsEncodingSyntax(m_encodingName))
    throw CWriterException(CWriterException::kInvalidEncodingName, m_encodingName);
  m_indent = defaultIndent;
  options.GetIndent(m_indent);
}

void CXmlOutputHandler::Prepare() {
  PrepareOutput(m_encodingName);
  m_startTagOpen = false;
  m_cdataOpen = false;
  m_doctypePending = true;
  // Slot 0 stands for the document, so with no element open Top() is slot 0; its noIndent keeps a
  // line break from preceding the first element.
  if (m_stack.empty()) m_stack.emplace_back();
  m_stack[0].name.clear();
  m_stack[0].noIndent = true;
  m_stack[0].cdata = false;
  m_top = 0;
  m_indentLevel = 0;
  m_mayIndent = false;
}

void CXmlOutputHandler::StartDocument() {
  SettleOptions(u"1.0", false);
  Prepare();
  WriteDeclaration();
}

void CXmlOutputHandler::WriteDeclaration() {
  bool omit = false;
  // The declaration is left out only when the option is set and true.
  if (Options().GetOmitXmlDeclaration(omit) && omit) return;
  Put(u"<?xml version=");
  PutQuoted(m_version);
  Put(u" encoding=");
  PutQuoted(m_encodingName);
  bool standalone = false;
  if (Options().GetStandalone(standalone)) {
    Put(u" standalone=");
    Put(standalone ? u"\"yes\"" : u"\"no\"");
  }
  Put(u"?>");
  PutLineEnd();
}

void CXmlOutputHandler::WriteDoctype(Core::StringView name) {
  Core::String system;
  // No doctype is written without a system identifier, even if a public one is set.
  if (!Options().GetDoctypeSystem(system)) return;
  Put(u"<!DOCTYPE ");
  PutVerbatim(name);
  Put(u" ");
  Core::String publicId;
  if (Options().GetDoctypePublic(publicId)) {
    Put(u"PUBLIC ");
    PutQuoted(publicId);
    Put(u" ");
  } else {
    Put(u"SYSTEM ");
  }
  PutQuoted(system);
  Put(u">");
  PutLineEnd();
}

// Writes out what is buffered; elements still open are not closed here.
void CXmlOutputHandler::EndDocument() { Flush(); }

void CXmlOutputHandler::CloseStartTag() {
  if (!m_startTagOpen) return;
  Put(u">");
  m_startTagOpen = false;
}

void CXmlOutputHandler::CloseCdata() {
  if (!m_cdataOpen) return;
  Put(u"]]>");
  m_cdataOpen = false;
}

void CXmlOutputHandler::Indent() {
  // Text clears m_mayIndent, so no whitespace is added inside mixed content.
  if (!m_indent || !m_mayIndent || Top().noIndent) return;
  PutLineEnd();
  PutSpaces(m_indentLevel);
}

CXmlOutputHandler::CItem& CXmlOutputHandler::Push(Core::StringView name, bool noIndent, bool cdata) {
  ++m_top;
  // Slots are kept after Pop and reused; a new one is added only when the stack grows past its
  // deepest point.
  if (m_top == m_stack.size()) m_stack.emplace_back();
  CItem& item = m_stack[m_top];
  item.name.assign(name);
  item.noIndent = noIndent;
  item.cdata = cdata;
  item.html = item.empty = item.rawText = false;
  return item;
}

void CXmlOutputHandler::StartElement(Core::StringView name, bool noIndent, bool cdata) {
  CloseStartTag();
  CloseCdata();
  // Indent runs before Push, so the parent's noIndent decides the break before this tag.
  Indent();
  Push(name, noIndent, cdata);
  m_startTagOpen = true;
  m_mayIndent = true;
  m_indentLevel += kIndentStep;
  // The doctype names the first element and must precede its '<'.
  if (m_doctypePending) {
    WriteDoctype(name);
    m_doctypePending = false;
  }
  Put(u"<");
  PutVerbatim(name);
}

void CXmlOutputHandler::EndElement() {
  if (m_top == 0) return; // nothing open to end
  CloseCdata();
  // The level drops before Indent so the end tag lines up with its start tag.
  m_indentLevel -= kIndentStep;
  if (m_startTagOpen) {
    Put(u"/>");
    m_startTagOpen = false;
  } else {
    Indent();
    Put(u"</");
    PutVerbatim(Top().name);
    Put(u">");
  }
  m_mayIndent = true;
  Pop();
}

void CXmlOutputHandler::NamespaceDeclaration(Core::StringView prefix, Core::StringView uri) {
  if (prefix.empty()) {
    Put(u" xmlns=\"");
  } else {
    Put(u" xmlns:");
    PutVerbatim(prefix);
    Put(u"=\"");
  }
  PutEscaped(uri, EEscape::kAttribute);
  Put(u"\"");
}

void CXmlOutputHandler::Attribute(Core::StringView name, Core::StringView value) {
  Put(u" ");
  PutVerbatim(name);
  Put(u"=\"");
  PutEscaped(value, EEscape::kAttribute);
  Put(u"\"");
}

void CXmlOutputHandler::Characters(const char16_t* units, int32_t count, bool) {
  // Even an empty call closes the start tag, so the element then ends with an end tag rather than
  // "/>".
  CloseStartTag();
  if (count <= 0) return;
  m_mayIndent = false;
  if (!m_cdataOpen) {
    if (!Top().cdata) {
      PutEscaped(units, count, EEscape::kText);
      return;
    }
    Put(u"<![CDATA[");
    // A fresh section starts with no ']' seen.
    ResetCdataBrackets();
    m_cdataOpen = true;
  }
  // The section stays open across calls until markup closes it, so adjacent text joins one
  // section.
  m_cdataOpen = PutCdata(units, count);
}

void CXmlOutputHandler::Comment(Core::StringView text) {
  CloseStartTag();
  CloseCdata();
  Indent();
  Put(u"<!--");
  PutCommentText(text);
  Put(u"-->");
  m_mayIndent = true;
}

void CXmlOutputHandler::ProcessingInstruction(Core::StringView target, Core::StringView data) {
  CloseStartTag();
  CloseCdata();
  Indent();
  PutProcessingInstruction(target, data, u"?>");
  m_mayIndent = true;
}

} // namespace XsltPrivate
