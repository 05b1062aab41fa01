#pragma once
// Delivers one document to the tree builder as parser events. Callers set
// the URI and the receivers, then call Parse once.
#include <string>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/parser/Sxp.h"
#include "xml/xslt/LocationHandler.h"
#include "xml/xslt/SpaceHandler.h"

namespace Xslt {

class CXsltImplementation;

// The bytes of a document as they were read once, to be parsed again.
class CDocumentText : public Core::CInterface {
public:
  explicit CDocumentText(std::string bytes) : m_bytes(std::move(bytes)) {}
  const std::string& GetBytes() const { return m_bytes; }

private:
  const std::string m_bytes;
};

class CInputHandler : public Core::CInterface {
public:
  virtual Core::String GetUri() = 0;
  // Each keeps a use of the new receiver and releases the old.
  virtual void SetDocumentHandler(Sxp::IDocumentHandler* handler) = 0;
  virtual void SetDtdHandler(Sxp::IDtdHandler* handler) = 0;
  // Delivers the whole document; fails by exception.
  virtual void Parse() = 0;
};

// Parses the document at a URI with the implementation's XML parser. A
// document that is not well formed, or that uses an undeclared namespace
// prefix, fails with XsltPrivate::CXmlParseException, which names the line
// and the URI; a document that cannot be read fails as the parser reports
// it. What was built of the tree so far is the caller's to discard.
class CBasicInputHandler : public CInputHandler {
public:
  explicit CBasicInputHandler(CXsltImplementation* implementation);
  ~CBasicInputHandler() override;

  // An absolute URI.
  void SetUri(Core::StringView uri) { m_uri = uri; }

  Core::String GetUri() override { return m_uri; }
  void SetDocumentHandler(Sxp::IDocumentHandler* handler) override { m_documentHandler = handler; }
  void SetDtdHandler(Sxp::IDtdHandler* handler) override { m_dtdHandler = handler; }
  void Parse() override;

  // Parse hands the location handler, before the document starts, what
  // parses the same URI again, dropping whitespace-only text by the rules
  // (may be null), into a tree that shares nothing with the run's documents
  // (not even their numbering); the parser's warnings are not reported
  // again. It hands none unless the URI names a regular file; the file must
  // be as it was when opened for Parse when it is read again.
  void SetRereading(CLocationHandler* locations, CSpaceHandler* spaceHandler) {
    m_rereadLocations = locations;
    m_rereadSpaceHandler = spaceHandler;
  }

  // Parse keeps the bytes it reads of the document (not of its external
  // entities), for TakeText.
  void KeepText() { m_keepText = true; }
  // The bytes the last Parse read, when KeepText was asked; null otherwise.
  Core::XInterface<CDocumentText> TakeText() { return std::move(m_keptText); }
  // Parse reads these bytes in place of the resource the URI names; the URI
  // stays the document's system id and base. A second read for locations
  // reads them again.
  void SetText(CDocumentText* text) { m_text = text; }

private:
  Core::XInterface<CXsltImplementation> m_implementation;
  Core::String m_uri;
  bool m_keepText = false;
  Core::XInterface<CDocumentText> m_keptText;
  Core::XInterface<CDocumentText> m_text;
  Core::XInterface<Sxp::IDocumentHandler> m_documentHandler;
  Core::XInterface<Sxp::IDtdHandler> m_dtdHandler;
  Core::XInterface<CLocationHandler> m_rereadLocations;
  Core::XInterface<CSpaceHandler> m_rereadSpaceHandler;
};

} // namespace Xslt
