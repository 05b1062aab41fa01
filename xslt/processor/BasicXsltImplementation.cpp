/*
 * Implements the default implementation factory. Each getter checks its member, creates the
 * service on the first call and returns that same object on every later call. Some services are
 * made by XsltPrivate hooks that fill a service slot, and others by new into an interface
 * reference. The document factory and the tree-builder factory are made together by one helper.
 * The message and error handlers capture whichever stream is set at the moment they are first
 * requested.
 */
#include "xslt/processor/BasicXsltImplementation.h"

#include "core/EncodingMap.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/DocumentFactory.h"
#include "xpath/NodeArray.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/processor/PrivateExtensionHandler.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/processor/LocationHandlerFactory.h"
#include "xslt/processor/MessageHandler.h"

namespace Xslt {

namespace {

// The id of the document factory of every implementation: it fills the top
// eight bits of the document numbers.
constexpr uint32_t kDocumentFactoryId = 1;

} // namespace

// Built here rather than on request, so GetExtensionHandler needs no null check.
CBasicXsltImplementation::CBasicXsltImplementation()
    : m_extensionHandler(new XsltPrivate::CPrivateExtensionHandler()) {}

CBasicXsltImplementation::~CBasicXsltImplementation() = default;

Xpath::CXpathImplementation* CBasicXsltImplementation::GetXpathImplementation() {
  // The hook builds the XPath implementation over this object's GetNodeArrayFactory, so this
  // request also makes the node array factory if it does not exist yet.
  if (!m_xpathImplementation.service) XsltPrivate::MakeXpathImplementation(m_xpathImplementation, *this);
  return m_xpathImplementation.service;
}

Xpath::CNodeArrayFactory* CBasicXsltImplementation::GetNodeArrayFactory() {
  if (!m_nodeArrayFactory) m_nodeArrayFactory = new Xpath::CBasicNodeArrayFactory();
  return m_nodeArrayFactory.Get();
}

CSortedArrayFactory* CBasicXsltImplementation::GetSortedArrayFactory() {
  if (!m_sortedArrayFactory.service) XsltPrivate::MakeSortedArrayFactory(m_sortedArrayFactory);
  return m_sortedArrayFactory.service;
}

CDataSetFactory* CBasicXsltImplementation::GetDataSetFactory() {
  if (!m_dataSetFactory.service) XsltPrivate::MakeDataSetFactory(m_dataSetFactory);
  return m_dataSetFactory.service;
}

CExtensionHandler* CBasicXsltImplementation::GetExtensionHandler() { return m_extensionHandler.Get(); }

XmlParserPrivate::CParserFactory* CBasicXsltImplementation::GetParserFactory() {
  if (!m_parserFactory) m_parserFactory = new XmlParserPrivate::CParserFactory();
  return m_parserFactory.Get();
}

// The tree-builder factory holds the document factory, so both are made together.
void CBasicXsltImplementation::MakeDocumentFactories() {
  // Only the document factory is tested, because both members are set together below. Later calls
  // return here and never make a second pair.
  if (m_documentFactory) return;
  // The document factory is made first, because the tree-builder factory is given a pointer to it.
  m_documentFactory = new BasicXdm::CDocumentFactory(kDocumentFactoryId);
  m_documentHandlerFactory = new XsltPrivate::CPrivateDocumentFactory(m_documentFactory.Get());
}

BasicXdm::CDocumentFactory* CBasicXsltImplementation::GetDocumentFactory() {
  MakeDocumentFactories();
  return m_documentFactory.Get();
}

CDocumentFactory* CBasicXsltImplementation::GetDocumentHandlerFactory() {
  MakeDocumentFactories();
  return m_documentHandlerFactory.Get();
}

COutputHandler* CBasicXsltImplementation::GetMessageHandler() {
  // The stream is read only at this point, and a null one gives a handler that drops all message
  // text. Later calls return this same handler whatever SetMessageStream does afterwards.
  if (!m_messageHandler) m_messageHandler = new CBasicMessageHandler(m_messageStream.Get());
  return m_messageHandler.Get();
}

CErrorHandler* CBasicXsltImplementation::GetErrorHandler() {
  // Takes the error stream as it is now, which may be null.
  if (!m_errorHandler) m_errorHandler = new CBasicErrorHandler(m_errorStream.Get());
  return m_errorHandler.Get();
}

Unicode::CEncodingMap* CBasicXsltImplementation::GetEncodingHandler() {
  if (!m_encodingHandler) m_encodingHandler = new Unicode::CEncodingMap();
  return m_encodingHandler.Get();
}

CLocationHandlerFactory* CBasicXsltImplementation::GetLocationHandlerFactory() {
  if (!m_locationHandlerFactory) m_locationHandlerFactory = new CBasicLocationHandlerFactory();
  return m_locationHandlerFactory.Get();
}

CBasicOutputHandlerFactory* CBasicXsltImplementation::GetOutputHandlerFactory() {
  // The hook sets both members of the slot, so testing service alone is enough.
  if (!m_outputHandlerFactory.service) XsltPrivate::MakeOutputHandlerFactory(m_outputHandlerFactory);
  return m_outputHandlerFactory.service;
}

void CBasicXsltImplementation::SetMessageStream(Core::IUnicodeStream* stream) { m_messageStream = stream; }

void CBasicXsltImplementation::SetErrorStream(Core::IUnicodeStream* stream) { m_errorStream = stream; }

} // namespace Xslt
