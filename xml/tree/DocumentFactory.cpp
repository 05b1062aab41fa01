/*
 * Makes documents and the handlers that fill them. Each document gets the next number from the
 * factory and a store of its own. A full handler is given the factory through SetSizeNote, while a
 * placing handler is switched to PlaceOnly and gets no size note.
 */
#include "xml/tree/DocumentFactory.h"

#include "xml/tree/DocumentHandler.h"
#include "xml/tree/DocumentStore.h"

namespace BasicXdm {

Dom::XNode CDocumentFactory::CreateDocument() {
  auto* document = new Dom::CDocumentNode{};
  document->documentNumber = m_nextDocumentNumber++;
  document->store = new Dom::CDocumentStore(document, document->documentNumber);
  document->kind = document->store->Kind(Dom::DOCUMENT_KIND);
  // A zero nodeBytes means no size has been noted yet, so the store keeps its default first
  // blocks.
  if (m_lastSize.nodeBytes) document->store->SizeFirstBlocks(m_lastSize);
  return Dom::XNode(document);
}

Core::XInterface<Sxp::IDocumentHandler> CDocumentFactory::CreateDocumentHandler(
    const Dom::XNode& document, Xslt::CSpaceHandler* spaceHandler, Xslt::CLocationHandler* locationHandler) {
  // A null or non-document node throws CDomException 9; the static_cast below relies on this
  // check.
  if (!document || document->GetNodeType() != Dom::DOCUMENT_NODE) throw Dom::CDomException(9);
  auto* handler = new SxpXdm::CXdmDocumentHandler(static_cast<Dom::CDocumentNode*>(document.Get()), spaceHandler,
                                                  locationHandler);
  handler->SetSizeNote(this);
  return Core::XInterface<Sxp::IDocumentHandler>(handler);
}

Core::XInterface<Sxp::IDocumentHandler> CDocumentFactory::CreatePlacingHandler(
    const Dom::XNode& document, Xslt::CSpaceHandler* spaceHandler, Xslt::CLocationHandler* locationHandler) {
  if (!document || document->GetNodeType() != Dom::DOCUMENT_NODE) throw Dom::CDomException(9);
  auto* handler = new SxpXdm::CXdmDocumentHandler(static_cast<Dom::CDocumentNode*>(document.Get()), spaceHandler,
                                                  locationHandler);
  handler->PlaceOnly();
  return Core::XInterface<Sxp::IDocumentHandler>(handler);
}

} // namespace BasicXdm
