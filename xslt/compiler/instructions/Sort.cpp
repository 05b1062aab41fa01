/*
 * Compiles xsl:sort: select falls back to "." and data-type to text, order to ascending, while
 * lang and case-order stay null when absent; the element must have no content.
 */
#include "xslt/compiler/instructions/Sort.h"

#include "xslt/compiler/StaticContext.h"
#include "xslt/processor/services/XsltException.h"

namespace XsltPrivate {

void CSort::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_select = context.CompileExpressionAttribute(u"select", u".", false);
  m_lang = context.CompileAvtAttribute(u"lang", nullptr, false);
  m_dataType = context.CompileAvtAttribute(u"data-type", u"text", false);
  m_order = context.CompileAvtAttribute(u"order", u"ascending", false);
  m_caseOrder = context.CompileAvtAttribute(u"case-order", nullptr, false);
  context.RequireEmptyContent();
}

} // namespace XsltPrivate
