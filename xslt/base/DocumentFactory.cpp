/*
 * Hands each request for a tree builder, with its whitespace rules and location handler, unchanged
 * to the held document factory, which this object keeps for its lifetime.
 */
#include "xslt/base/DocumentFactory.h"

#include "xml/tree/DocumentFactory.h"

namespace XsltPrivate {

CPrivateDocumentFactory::CPrivateDocumentFactory(BasicXdm::CDocumentFactory* documents) : m_documents(documents) {}

CPrivateDocumentFactory::~CPrivateDocumentFactory() = default;

Core::XInterface<Sxp::IDocumentHandler> CPrivateDocumentFactory::CreateDocumentHandler(
    const Dom::XNode& document, Xslt::CSpaceHandler* spaceRules, Xslt::CLocationHandler* locationHandler) {
  return m_documents->CreateDocumentHandler(document, spaceRules, locationHandler);
}

} // namespace XsltPrivate
