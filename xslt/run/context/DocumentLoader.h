#pragma once
// The loading of documents into the scopes of a run-time context: the source
// document and those document() reads, parsed with the run's whitespace
// rules, doctype set and location handler and held in the document cache.
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/NodeSet.h"

namespace Xslt {
class CInputHandler;
} // namespace Xslt

namespace XsltPrivate {

class CContext;
class CDocumentScope;

class CDocumentLoader {
public:
  // The source document becomes the current node list of context (one node).
  // A given node is used as it is; otherwise the document at the URI is
  // parsed (with the input handler when one is given). Failure is fatal
  // error 49.
  static void LoadSourceDocument(CContext& context, Core::StringView uri, Xslt::CInputHandler* inputHandler,
                                 const Dom::XNode& node);
  // document(): a one-node set of the document at the URI, or null after
  // reporting recoverable error 49. A URL loaded before gives its document
  // again; a failure is not remembered.
  static Core::XInterface<Xpath::CNodeSet> LoadDocument(CContext& context, Core::StringView uri);

private:
  // Parses a document; failures pass as they are.
  static Dom::XNode LoadTree(CContext& context, Core::StringView uri, Xslt::CInputHandler* inputHandler);
  // The scope of the context's documents, made on the first load.
  static CDocumentScope& ScopeOf(CContext& context);
};

} // namespace XsltPrivate
