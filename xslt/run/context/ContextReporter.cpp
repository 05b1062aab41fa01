/*
 * Forwards each output error code to the owning context's error reporting.
 */
#include "xslt/run/context/ContextReporter.h"

#include "xslt/run/context/Context.h"

namespace XsltPrivate {

void CContextReporter::ReportOutputError(int32_t code) { m_context.ReportError(code); }

} // namespace XsltPrivate
