/*
 * Hands output errors, by code, to the context it reports for.
 */
#include "xslt/processor/context/ContextReporter.h"

#include "xslt/processor/context/Context.h"

namespace XsltPrivate {

void CContextReporter::ReportOutputError(int32_t code) { m_context.ReportError(code); }

} // namespace XsltPrivate
