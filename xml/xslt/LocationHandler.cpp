/*
 * Default handler behaviour: keeps the locator, records its current position for each created
 * node, and keeps no rereader.
 */
#include "xml/xslt/LocationHandler.h"

namespace Xslt {

void CLocationHandler::SetDocumentLocator(Sxp::ILocator* locator) { m_locator = locator; }

void CLocationHandler::NodeCreated(const Dom::CNode* node) {
  if (!m_locator) return;
  RecordLocation(node->GetIdentity(), m_locator->GetPublicId(), m_locator->GetSystemId(), m_locator->GetLineNumber(),
                 m_locator->GetColumnNumber());
}

void CLocationHandler::SetRereader(CDocumentRereader*) {}

// Answers true, so every node is reported.
bool CLocationHandler::DocumentStarted(const Dom::CNode*) { return true; }

void CLocationHandler::DocumentEnded(Dom::CNodeIdentity) {}

} // namespace Xslt
