#pragma once
// A stylesheet compiled and planned, with where its nodes stand: what a
// loader hands out and what starts each run.
#include <functional>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xml/xslt/LocationHandler.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/stylesheet/Stylesheet.h"

namespace Xslt {
class CExternalParamList;
class CInputHandler;
class COutputHandler;
} // namespace Xslt

namespace XsltPrivate {

class CCompiledStylesheet : public Core::CInterface {
public:
  // Plans the compiled stylesheet.
  CCompiledStylesheet(CStylesheet* stylesheet, Xslt::CLocationHandler* locationHandler);
  ~CCompiledStylesheet() override;

  // One transformation. The input handler or the source node may be empty.
  // sourceRead, when given, is called once the source document is read.
  virtual void Run(Core::StringView sourceUri, Xslt::CInputHandler* inputHandler, const Dom::XNode& sourceNode,
                   Xslt::COutputHandler* outputHandler, Xslt::CExternalParamList* parameters,
                   const std::function<void()>& sourceRead = {});

  CStylesheet* GetStylesheet() const { return m_stylesheet.Get(); }
  const CStylesheetPlan& GetPlan() const { return *m_plan; }
  // Knows where the stylesheet's nodes stand.
  Xslt::CLocationHandler* GetLocationHandler() const { return m_locationHandler.Get(); }

private:
  Core::XInterface<CStylesheet> m_stylesheet;
  Core::XInterface<CStylesheetPlan> m_plan;
  Core::XInterface<Xslt::CLocationHandler> m_locationHandler;
};

} // namespace XsltPrivate
