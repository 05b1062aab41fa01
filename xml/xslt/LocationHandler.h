#pragma once
// Remembers where in its source files each node of a document came from.
// The tree builder hands it the parser's locator and tells it of every node
// it creates; the run asks it for locations and base URIs afterwards.
#include <cstdint>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/Dom.h"

namespace Xslt {

class CLocationHandler;

// Parses one document again, into a tree of its own built by the same rules
// as the first time, telling the handler of every node it makes. Fails by
// exception.
class CDocumentRereader : public Core::CInterface {
public:
  virtual void Reread(CLocationHandler* handler) = 0;
};

class CLocationHandler : public Core::CInterface {
public:
  // Keeps the locator (or none) until the next call.
  virtual void SetDocumentLocator(Sxp::ILocator* locator);
  // With a locator, records where the parser is under the node's identity;
  // without one, does nothing.
  virtual void NodeCreated(const Dom::CNode* node);
  // The next document parsed with this handler can be read again by the
  // rereader (none: it cannot). The default records every document as it is
  // parsed and keeps no rereader.
  virtual void SetRereader(CDocumentRereader* rereader);
  // The tree builder's calls around a document: whether it is to report each
  // node it makes, and the last node it made once the document is complete.
  virtual bool DocumentStarted(const Dom::CNode* document);
  virtual void DocumentEnded(Dom::CNodeIdentity last);

  virtual void SetParent(const Core::XInterface<CLocationHandler>& parent) = 0;
  virtual void RecordLocation(Dom::CNodeIdentity position, Core::StringView publicId, Core::StringView systemId,
                              int32_t line, int32_t column) = 0;
  virtual bool GetLocation(Dom::CNodeIdentity position, Core::String& publicId, Core::String& systemId,
                           int32_t& line, int32_t& column) = 0;
  virtual bool GetBaseUri(Dom::CNodeIdentity position, Core::String& uri) = 0;
  // Drops the records of the position's document.
  virtual void ForgetDocument(Dom::CNodeIdentity position) = 0;

protected:
  Core::XInterface<Sxp::ILocator> m_locator;
};

} // namespace Xslt
