#include "xml/tree/Dom.h"
#include "xslt/stylesheet/ExtensionStaticContext.h"
#include "xslt/processor/PrivateExtensionHandler.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

// The package is that of the namespace of the element being compiled. The
// compiler asks only after IsElementAvailable said yes.
Core::XInterface<Xslt::CExtensionElement> CPrivateExtensionHandler::CreateInstruction(
    Xslt::CExtensionStaticContext* staticContext) {
  Dom::XNode element = staticContext->GetNode();
  Xslt::CExtensionPackage* package = FindPackage(element->NamespaceUriView());
  if (!package) throw Xslt::CXsltException(Xslt::CXsltException::ExtensionStaticError);
  return package->CreateInstruction(staticContext);
}

} // namespace XsltPrivate
