/*
 * Compiles xsl:namespace-alias by reading both required prefixes and resolving each to the
 * namespace URI bound at the element.
 */
#include "xslt/stylesheet/NamespaceAlias.h"

#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

void CNamespaceAlias::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  Core::String stylesheetPrefix;
  context.GetAttribute(u"stylesheet-prefix", stylesheetPrefix, true);
  context.GetAttribute(u"result-prefix", m_resultPrefix, true);
  // An undeclared prefix is a static error raised by ResolvePrefix.
  m_stylesheetNamespace = context.ResolvePrefix(stylesheetPrefix);
  m_resultNamespace = context.ResolvePrefix(m_resultPrefix);
}

} // namespace XsltPrivate
