/*
 * Turns a stylesheet given by URI, by tree or by input handler into a compiled stylesheet. Every
 * form ends in LoadFromHandler. It parses the input into a new document through a builder that
 * applies the loader's whitespace rules and records locations, then compiles that document at
 * import precedence 1.
 */
#include "xslt/processor/StylesheetLoader.h"

#include "xml/tree/DocumentFactory.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/processor/DomInputHandler.h"
#include "xslt/base/InputHandler.h"
#include "xslt/processor/LocationHandlerFactory.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

CStylesheetLoader::CStylesheetLoader(Xslt::CXsltImplementation* implementation)
    : m_implementation(implementation), m_spaceRules(new CStylesheetSpaceHandler) {}

CStylesheetLoader::~CStylesheetLoader() = default;

Core::XInterface<CCompiledStylesheet> CStylesheetLoader::LoadFromUri(Core::StringView uri) {
  Core::XInterface<Xslt::CBasicInputHandler> input(new Xslt::CBasicInputHandler(m_implementation.Get()));
  input->SetUri(uri);
  // The handler keeps the text it reads, so that LoadFromHandler can take it afterwards as the
  // module's text.
  input->KeepText();
  return LoadFromHandler(uri, input.Get());
}

Core::XInterface<CCompiledStylesheet> CStylesheetLoader::LoadFromNode(Core::StringView uri, const Dom::XNode& node) {
  Core::XInterface<CDomInputHandler> input(new CDomInputHandler);
  input->SetNode(node);
  return LoadFromHandler(uri, input.Get());
}

Core::XInterface<CCompiledStylesheet> CStylesheetLoader::LoadFromHandler(Core::StringView uri,
                                                                        Xslt::CInputHandler* inputHandler) {
  // Each load gets a fresh location handler, which the compiled stylesheet keeps.
  Core::XInterface<Xslt::CLocationHandler> locations =
      m_implementation->GetLocationHandlerFactory()->CreateLocationHandler();
  Dom::XNode document = m_implementation->GetDocumentFactory()->CreateDocument();
  {
    Core::XInterface<Sxp::IDocumentHandler> builder = m_implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(
        document, m_spaceRules.Get(), locations.Get());
    bool failed = false;
    Core::String message;
    try {
      inputHandler->SetDocumentHandler(builder.Get());
      inputHandler->Parse();
    } catch (const Core::IException& e) {
      failed = true;
      message = e.GetMessage();
    }
    // The builder is detached on failure as well as on success, so the caller's handler is not
    // left pointing at this load's builder.
    inputHandler->SetDocumentHandler(nullptr);
    if (failed) throw Xslt::CXsltException(Xslt::CXsltException::StylesheetRetrievalError, Core::String(uri), message);
  }

  // Read from a URI, its text may be wanted by document() during the run.
  Core::XInterface<Xslt::CDocumentText> text;
  if (auto* basic = dynamic_cast<Xslt::CBasicInputHandler*>(inputHandler)) text = basic->TakeText();

  Core::XInterface<CStylesheet> stylesheet(new CStylesheet);
  // For a handler that is not a basic one, text stays null and is added under the URI all the
  // same.
  stylesheet->GetModuleTexts()->Add(uri, text.Get());
  int32_t importPrecedence = 1;
  stylesheet->Compile(m_implementation.Get(), document, locations.Get(), nullptr, importPrecedence);
  return Core::XInterface<CCompiledStylesheet>(new CCompiledStylesheet(stylesheet.Get(), locations.Get()));
}

} // namespace XsltPrivate
