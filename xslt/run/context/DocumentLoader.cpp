/*
 * Parses documents for a run-time context and files them in the context's document scope or in the
 * run's document cache. LoadTree builds a fresh tree with the run's document factory, space rules,
 * doctype set and location handler, and on failure removes the document's doctype entry.
 * LoadSourceDocument uses a given node or parses the URI, then makes that one node the context's
 * iterator; a failed parse is raised as a fatal error. LoadDocument first answers documents
 * already held, then reads a compiled stylesheet module from its stored text or else parses the
 * URI, caching each success and reporting each failure with a null result.
 */
#include "xslt/run/context/DocumentLoader.h"

#include <typeinfo>

#include "xml/xslt/LocationHandler.h"
#include "xpath/CommonNodeSet.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/base/InputHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/stylesheet/Stylesheet.h"

namespace XsltPrivate {

using Xslt::CXsltException;

// ---- documents ------------------------------------------------------------

CDocumentScope& CDocumentLoader::ScopeOf(CContext& context) {
  // A reference, so the scope made below is stored in the context and later calls reuse it.
  Core::XInterface<CDocumentScope>& documents = context.m_documents;
  if (!documents) {
    // Made lazily: a context that never loads a document never opens a scope.
    documents = context.GetTopLevelContext()->GetDocumentCache()->BeginScope(context.m_enclosingDocuments.Get());
    // A value of this context loads a document after the context ended: it
    // goes where the context's own documents went.
    if (!context.IsScopeOpen())
      documents->End((context.m_flags & CContext::DocumentsForEnclosingScope) != 0,
                     (context.m_flags & CContext::DocumentsForRun) != 0);
  }
  return *documents;
}

Dom::XNode CDocumentLoader::LoadTree(CContext& context, Core::StringView uri, Xslt::CInputHandler* inputHandler) {
  CTopLevelContext& run = *context.GetTopLevelContext();
  Xslt::CXsltImplementation* implementation = run.GetImplementation();
  CDoctypeSet* doctypes = run.GetDoctypeSet();
  Dom::XNode document = implementation->GetDocumentFactory()->CreateDocument();
  // Registered before parsing so DTD events land on this document; the outer catch removes it
  // again if anything fails.
  doctypes->SetCurrentDocument(document);
  try {
    Core::XInterface<Sxp::IDocumentHandler> builder =
        implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(
            document, run.GetStylesheet()->GetSpaceRules(), run.GetLocationHandler());
    Core::XInterface<Xslt::CInputHandler> input(inputHandler);
    // Without a handler from the caller, a basic handler reads the URI itself.
    if (!input) {
      Core::XInterface<Xslt::CBasicInputHandler> basic(new Xslt::CBasicInputHandler(implementation));
      basic->SetUri(uri);
      input = basic.Get();
    }
    // A file can be parsed again on the rare error that asks where one of its
    // nodes stood, so none is recorded while it is read.
    Xslt::CLocationHandler* locations = run.GetLocationHandler();
    Xslt::CInputHandler& handler = *input;
    // An exact type match, so a class derived from the basic handler gets no rereading setup.
    if (locations && typeid(handler) == typeid(Xslt::CBasicInputHandler))
      static_cast<Xslt::CBasicInputHandler&>(handler).SetRereading(locations, run.GetStylesheet()->GetSpaceRules());
    input->SetDocumentHandler(builder.Get());
    input->SetDtdHandler(doctypes);
    // The rereader is cleared on both the failing and the normal path, so the location handler
    // never keeps it past this parse.
    try {
      input->Parse();
    } catch (...) {
      if (locations) locations->SetRereader(nullptr);
      throw;
    }
    if (locations) locations->SetRereader(nullptr);
  } catch (...) {
    // The document never reaches the caller, so its doctype entry goes too.
    doctypes->RemoveDocument(document.Get());
    throw;
  }
  return document;
}

void CDocumentLoader::LoadSourceDocument(CContext& context, Core::StringView uri, Xslt::CInputHandler* inputHandler,
                                         const Dom::XNode& node) {
  Dom::XNode source = node;
  if (!source) {
    Core::String message;
    bool failed = false;
    try {
      source = LoadTree(context, uri, inputHandler);
      // Only a successful parse is added to the scope, keyed by the URI.
      ScopeOf(context).AddDocument(uri, source);
    } catch (const Core::IException& error) {
      message = error.GetMessage();
      failed = true;
    }
    // Raised after the catch has ended, carrying the caught message.
    if (failed) context.ThrowError(CXsltException::DocumentRetrievalError, uri, message);
  }
  // Whether given or parsed, the document becomes a one-node list that the context walks.
  Core::XInterface<Xpath::CNodeSet> nodes(new Xpath::CSingleNodeSet(source));
  context.m_iterator = nodes->CreateIterator();
}

Core::XInterface<Xpath::CNodeSet> CDocumentLoader::LoadDocument(CContext& context, Core::StringView uri) {
  CTopLevelContext& run = *context.GetTopLevelContext();
  CDocumentCache* cache = run.GetDocumentCache();
  // An entry without a holder is answered directly; one with a holder is looked up in this
  // context's scope, and when not found there the URI is parsed anew below.
  if (const CDocumentCache::CHeld* held = cache->FindHeld(uri)) {
    if (!held->holder) return new Xpath::CSingleNodeSet(Dom::XNode(held->document));
    // The source document is held by the root scope.
    if (Dom::XNode loaded = ScopeOf(context).FindDocument(uri)) return new Xpath::CSingleNodeSet(loaded);
  }
  // A stylesheet module is read as it was compiled, whatever its file now
  // holds (a pipe holds nothing more).
  Core::XInterface<Xslt::CBasicInputHandler> module;
  // A URI matching a compiled module is parsed from that module's stored text, not from the file.
  if (Xslt::CDocumentText* text = run.GetStylesheet()->GetModuleTexts()->Find(uri)) {
    module = new Xslt::CBasicInputHandler(run.GetImplementation());
    module->SetUri(uri);
    module->SetText(text);
  }
  Core::String message;
  try {
    Dom::XNode document = LoadTree(context, uri, module.Get());
    // Only successes are cached, so a failed URI is tried again on the next call.
    cache->AddLoadedRunDocument(uri, document);
    return new Xpath::CSingleNodeSet(document);
  } catch (const Core::IException& error) {
    message = error.GetMessage();
  }
  // Recoverable: the caller gets null and the run goes on.
  context.ReportError(CXsltException::DocumentRetrievalError, uri, message);
  return nullptr;
}

} // namespace XsltPrivate
