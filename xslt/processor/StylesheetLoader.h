#pragma once
// Reads a principal stylesheet into a document tree and has it compiled
// (its imported and included modules are read by the compiler). The result
// is a compiled stylesheet that can be run any number of times.
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xml/xslt/StylesheetSpaceHandler.h"
#include "xslt/processor/CompiledStylesheet.h"

namespace Xslt {
class CInputHandler;
class CXsltImplementation;
} // namespace Xslt

namespace XsltPrivate {

class CStylesheetLoader : public Core::CInterface {
public:
  explicit CStylesheetLoader(Xslt::CXsltImplementation* implementation);
  ~CStylesheetLoader() override;

  // A stylesheet that cannot be read is XSLT error 2 (the URI and the reader's
  // message), thrown without a report; compile errors are reported and
  // thrown by the compiler.
  Core::XInterface<CCompiledStylesheet> LoadFromUri(Core::StringView uri);
  // A stylesheet given as a tree, replayed into a new document; the URI
  // names it in errors.
  Core::XInterface<CCompiledStylesheet> LoadFromNode(Core::StringView uri, const Dom::XNode& node);
  Core::XInterface<CCompiledStylesheet> LoadFromHandler(Core::StringView uri, Xslt::CInputHandler* inputHandler);

private:
  Core::XInterface<Xslt::CXsltImplementation> m_implementation;
  // Whitespace-only text of stylesheets is dropped except inside xsl:text.
  Core::XInterface<CStylesheetSpaceHandler> m_spaceRules;
};

} // namespace XsltPrivate
