/*
 * Compiles xsl:copy and xsl:copy-of: xsl:copy reads its optional attribute-set names and compiles
 * its body, while xsl:copy-of requires select and rejects any content.
 */
#include "xslt/stylesheet/instructions/CopyInstructions.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/CompiledExpression.h"

namespace XsltPrivate {

void CCopy::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  context.GetQNameListAttribute(u"use-attribute-sets", m_usedAttributeSets, false, false);
  CompileContent(m_content, context);
}

void CCopyOf::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_select = CompileExpressionAttribute(context, u"select", nullptr, true);
  context.RequireEmptyContent();
}

} // namespace XsltPrivate
