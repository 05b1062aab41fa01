/*
 * Builds the plan once, when a compiled stylesheet is made. For each run it creates a fresh
 * location handler chained to the stylesheet's own, then hands the plan and the run's arguments to
 * RunStylesheet.
 */
#include "xslt/processor/CompiledStylesheet.h"

#include "xslt/base/XsltImplementation.h"
#include "xslt/processor/LocationHandlerFactory.h"
#include "xslt/run/dispatch/Dispatch.h"

namespace XsltPrivate {

// stylesheet must not be null: it is dereferenced to build the plan that every later Run reuses.
CCompiledStylesheet::CCompiledStylesheet(CStylesheet* stylesheet, Xslt::CLocationHandler* locationHandler)
    : m_stylesheet(stylesheet), m_plan(new CStylesheetPlan(*stylesheet)), m_locationHandler(locationHandler) {}

CCompiledStylesheet::~CCompiledStylesheet() = default;

void CCompiledStylesheet::Run(Core::StringView sourceUri, Xslt::CInputHandler* inputHandler,
                              const Dom::XNode& sourceNode, Xslt::COutputHandler* outputHandler,
                              Xslt::CExternalParamList* parameters, const std::function<void()>& sourceRead) {
  Xslt::CXsltImplementation* implementation = m_stylesheet->GetImplementation();
  Core::XInterface<Xslt::CLocationHandler> runLocations =
      implementation->GetLocationHandlerFactory()->CreateLocationHandler();
  // Errors reported during the run still find the stylesheet's nodes.
  runLocations->SetParent(m_locationHandler);
  RunStylesheet(*m_plan, sourceUri, inputHandler, sourceNode, runLocations.Get(), outputHandler, parameters, sourceRead);
}

} // namespace XsltPrivate
