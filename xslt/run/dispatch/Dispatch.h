#pragma once
// Template dispatch: the best rule of a module for the context's node, then
// of its imports from the last to the first, then the built-in rules; and
// the run of a whole stylesheet, which applies templates to the root.
#include <functional>

#include "core/String.h"
#include "xml/tree/Dom.h"

namespace Xslt {
class CExternalParamList;
class CInputHandler;
class CLocationHandler;
class COutputHandler;
} // namespace Xslt

namespace XsltPrivate {

class CContext;
class CExpandedName;
class CParamList;
class CStylesheet;
class CStylesheetPlan;

// One transformation by the planned stylesheet. sourceRead, when given, is
// called once the source document is read and before anything is written
// to the output handler.
void RunStylesheet(const CStylesheetPlan& plan, Core::StringView sourceUri, Xslt::CInputHandler* inputHandler,
                   const Dom::XNode& sourceNode, Xslt::CLocationHandler* locationHandler,
                   Xslt::COutputHandler* outputHandler, Xslt::CExternalParamList* parameters,
                   const std::function<void()>& sourceRead = {});

// The context's node, from the principal stylesheet's rules.
void ApplyTemplates(CContext& context, const CExpandedName* mode, const CParamList& parameters);
// The context's node, from the rules of the module's imports.
void ApplyImports(CContext& context, const CStylesheet& module, const CExpandedName* mode);

} // namespace XsltPrivate
