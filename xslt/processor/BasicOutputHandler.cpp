/*
 * Implements a result output handler that holds its encoding map, destination and output options
 * until StartDocument. It then builds the serialiser for the chosen output method, hands it those
 * settings and relays each later event to it. The serialiser exists only from StartDocument to
 * EndDocument, so events before or after find it null and are dropped. It also supplies the hook
 * that fills the implementation's service slot with a new factory of these handlers.
 */
#include "xslt/processor/BasicOutputHandler.h"

#include "xml/writer/HtmlOutputHandler.h"
#include "xml/writer/TextOutputHandler.h"
#include "xml/writer/WriterException.h"
#include "xml/writer/XmlOutputHandler.h"
#include "xslt/base/PendingServices.h"

namespace Xslt {

// The serialiser, which was given the stream, target, options and encoding map, is released before
// any of them.
CBasicOutputHandler::~CBasicOutputHandler() {
  // Last field first.
  m_serialiser = nullptr;
  m_options = nullptr;
  m_target = nullptr;
  m_stream = nullptr;
  m_encodingMap = nullptr;
}

// Clearing the other destination means whichever setter ran last decides what StartDocument passes
// to the serialiser.
void CBasicOutputHandler::SetOutputStream(Core::IStream* stream) {
  m_stream = stream;
  m_target = nullptr;
}

void CBasicOutputHandler::SetOutputTarget(Core::IUnicodeStream* target) {
  m_target = target;
  m_stream = nullptr;
}

namespace {

// kind starts as kXml, so null options give the xml serialiser. When GetMethod fails and
// GetMethodName still reports a name, that method cannot be served and the call throws. When
// GetMethod fails and there is no name, the switch below runs and gives xml.
Core::XInterface<COutputHandler> MakeSerialiser(const COutputOptions* options) {
  uint32_t kind = COutputOptions::kXml;
  if (options && !options->GetMethod(kind)) {
    Core::String uri, local;
    if (options->GetMethodName(uri, local))
      throw XmlWriter::CWriterException(XmlWriter::CWriterException::kUnsupportedMethod, uri, local);
  }
  // Any kind other than html and text, xml included, lands in default.
  switch (kind) {
  case COutputOptions::kHtml:
    return Core::Make<XsltPrivate::CHtmlOutputHandler>();
  case COutputOptions::kText:
    return Core::Make<XsltPrivate::CTextOutputHandler>();
  default:
    return Core::Make<XsltPrivate::CXmlOutputHandler>();
  }
}

} // namespace

// Each call builds a new serialiser from the settings held at that moment, so setters called
// between documents apply to the next one. A null map, stream or target is not passed on, but the
// options are passed even when null.
void CBasicOutputHandler::StartDocument() {
  m_serialiser = MakeSerialiser(m_options.Get());
  if (m_encodingMap) m_serialiser->SetEncodingHandler(m_encodingMap.Get());
  if (m_stream) m_serialiser->SetOutputStream(m_stream.Get());
  if (m_target) m_serialiser->SetOutputTarget(m_target.Get());
  m_serialiser->SetOutputOptions(m_options.Get());
  m_serialiser->StartDocument();
}

void CBasicOutputHandler::EndDocument() {
  // A second EndDocument, or one with no StartDocument before it, returns here without effect.
  if (!m_serialiser) return;
  // Dropped even when the last write fails, so the stream is not kept open.
  Core::XInterface<COutputHandler> serialiser = std::move(m_serialiser);
  serialiser->EndDocument();
}

// Events outside a document have no serialiser to go to; they are dropped.

void CBasicOutputHandler::StartElement(Core::StringView name, bool noIndent, bool cdata) {
  if (m_serialiser) m_serialiser->StartElement(name, noIndent, cdata);
}

void CBasicOutputHandler::EndElement() {
  if (m_serialiser) m_serialiser->EndElement();
}

void CBasicOutputHandler::NamespaceDeclaration(Core::StringView prefix, Core::StringView uri) {
  if (m_serialiser) m_serialiser->NamespaceDeclaration(prefix, uri);
}

void CBasicOutputHandler::Attribute(Core::StringView name, Core::StringView value) {
  if (m_serialiser) m_serialiser->Attribute(name, value);
}

void CBasicOutputHandler::Characters(const char16_t* units, int32_t count, bool disableEscaping) {
  if (m_serialiser) m_serialiser->Characters(units, count, disableEscaping);
}

void CBasicOutputHandler::Comment(Core::StringView text) {
  if (m_serialiser) m_serialiser->Comment(text);
}

void CBasicOutputHandler::ProcessingInstruction(Core::StringView target, Core::StringView data) {
  if (m_serialiser) m_serialiser->ProcessingInstruction(target, data);
}

} // namespace Xslt

namespace XsltPrivate {

// Sets both the service and use members of the slot to the one new factory.
// GetOutputHandlerFactory calls this only while service is null.
void MakeOutputHandlerFactory(CServiceSlot<Xslt::CBasicOutputHandlerFactory>& slot) {
  auto made = Core::Make<Xslt::CBasicOutputHandlerFactory>();
  slot.service = made.Get();
  slot.use = made.Get();
}

} // namespace XsltPrivate
