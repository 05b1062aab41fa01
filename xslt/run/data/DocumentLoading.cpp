// The run-time context's loading of documents: the source document and
// those document() reads, parsed with the run's whitespace rules, doctype
// set and location handler and held in the document cache's scopes.
#include <typeinfo>

#include "xml/xslt/LocationHandler.h"
#include "xpath/CommonNodeSet.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/base/InputHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/stylesheet/Stylesheet.h"

namespace XsltPrivate {

using Xslt::CXsltException;

// ---- documents ------------------------------------------------------------

CDocumentScope& CContext::GetDocumentScope() {
  if (!m_documents) {
    m_documents = GetDocumentCache()->BeginScope(m_enclosingDocuments.Get());
    // A value of this context loads a document after the context ended: it
    // goes where the context's own documents went.
    if (!IsScopeOpen())
      m_documents->End((m_flags & KeepScopeDocuments) != 0, (m_flags & KeepDocumentsForRun) != 0);
  }
  return *m_documents;
}

Dom::XNode CContext::LoadDocumentTree(Core::StringView uri, Xslt::CInputHandler* inputHandler) {
  Xslt::CXsltImplementation* implementation = GetImplementation();
  CDoctypeSet* doctypes = GetDoctypeSet();
  Dom::XNode document = implementation->GetDocumentFactory()->CreateDocument();
  doctypes->SetCurrentDocument(document);
  try {
    Core::XInterface<Sxp::IDocumentHandler> builder =
        implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(
            document, GetStylesheet()->GetSpaceRules(), GetLocationHandler());
    Core::XInterface<Xslt::CInputHandler> input(inputHandler);
    if (!input) {
      Core::XInterface<Xslt::CBasicInputHandler> basic(new Xslt::CBasicInputHandler(implementation));
      basic->SetUri(uri);
      input = basic.Get();
    }
    // A file can be parsed again on the rare error that asks where one of its
    // nodes stood, so none is recorded while it is read.
    Xslt::CLocationHandler* locations = GetLocationHandler();
    Xslt::CInputHandler& handler = *input;
    if (locations && typeid(handler) == typeid(Xslt::CBasicInputHandler))
      static_cast<Xslt::CBasicInputHandler&>(handler).SetRereading(locations, GetStylesheet()->GetSpaceRules());
    input->SetDocumentHandler(builder.Get());
    input->SetDtdHandler(doctypes);
    try {
      input->Parse();
    } catch (...) {
      if (locations) locations->SetRereader(nullptr);
      throw;
    }
    if (locations) locations->SetRereader(nullptr);
  } catch (...) {
    doctypes->RemoveDocument(document.Get());
    throw;
  }
  return document;
}

void CContext::LoadSourceDocument(Core::StringView uri, Xslt::CInputHandler* inputHandler, const Dom::XNode& node) {
  Dom::XNode source = node;
  if (!source) {
    Core::String message;
    bool failed = false;
    try {
      source = LoadDocumentTree(uri, inputHandler);
      GetDocumentScope().AddDocument(uri, source);
    } catch (const Core::IException& error) {
      message = error.GetMessage();
      failed = true;
    }
    if (failed) ThrowError(CXsltException::DocumentRetrievalError, uri, message);
  }
  Core::XInterface<Xpath::CNodeSet> nodes(new Xpath::CSingleNodeSet(source));
  m_iterator = nodes->CreateIterator();
}

Core::XInterface<Xpath::CNodeSet> CContext::LoadDocument(Core::StringView uri) {
  CDocumentCache* cache = GetDocumentCache();
  if (const CDocumentCache::CHeld* held = cache->FindHeld(uri)) {
    if (!held->holder) return new Xpath::CSingleNodeSet(Dom::XNode(held->document));
    // The source document is held by the root scope.
    if (Dom::XNode loaded = GetDocumentScope().FindDocument(uri)) return new Xpath::CSingleNodeSet(loaded);
  }
  // A stylesheet module is read as it was compiled, whatever its file now
  // holds (a pipe holds nothing more).
  Core::XInterface<Xslt::CBasicInputHandler> module;
  if (Xslt::CDocumentText* text = GetStylesheet()->GetModuleTexts()->Find(uri)) {
    module = new Xslt::CBasicInputHandler(GetImplementation());
    module->SetUri(uri);
    module->SetText(text);
  }
  Core::String message;
  try {
    Dom::XNode document = LoadDocumentTree(uri, module.Get());
    cache->AddLoadedRunDocument(uri, document);
    return new Xpath::CSingleNodeSet(document);
  } catch (const Core::IException& error) {
    message = error.GetMessage();
  }
  ReportError(CXsltException::DocumentRetrievalError, uri, message);
  return nullptr;
}

} // namespace XsltPrivate
