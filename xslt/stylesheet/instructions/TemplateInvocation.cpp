/*
 * Compiles the instructions that invoke templates. xsl:apply-templates and xsl:call-template walk
 * their children, skip those ignored in stylesheets, and compile each xsl:with-param through one
 * shared helper. apply-templates also accepts xsl:sort children. Any other child raises
 * InvalidElement in that child's own context.
 */
#include "xslt/stylesheet/instructions/TemplateInvocation.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/CompiledExpression.h"

namespace XsltPrivate {

namespace {

Core::XInterface<CWithParam> CompileWithParam(CStaticContext& context) {
  Core::XInterface<CWithParam> param(new CWithParam);
  param->Compile(context);
  return param;
}

} // namespace

void CWithParam::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_definition.Compile(context);
  // A fragment's content may bind.
  SetBindsInItsContext(!m_definition.select);
}

void CApplyTemplates::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  // Without select, node() selects the children of the current node.
  m_select = CompileExpressionAttribute(context, u"select", u"node()", false);
  m_mode = context.GetQNameAttribute(u"mode", false, false);
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (IsIgnoredInStylesheet(child)) continue;
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    // Sorts and parameters may come in any order; each kind keeps its own order of appearance.
    if (childContext->IsXsltElement() && child->LocalNameView() == u"sort") {
      Core::XInterface<CSort> sort(new CSort);
      sort->Compile(*childContext);
      m_sorts.Append(sort);
    } else if (childContext->IsXsltElement() && child->LocalNameView() == u"with-param") {
      m_params.Append(CompileWithParam(*childContext));
    } else {
      childContext->ThrowError(Xslt::CXsltException::InvalidElement);
    }
  }
}

void CCallTemplate::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  // name is required here, while mode in apply-templates is optional.
  m_name = context.GetQNameAttribute(u"name", false, true);
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (IsIgnoredInStylesheet(child)) continue;
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    // Only xsl:with-param is allowed as a child of xsl:call-template.
    if (!childContext->IsXsltElement() || child->LocalNameView() != u"with-param")
      childContext->ThrowError(Xslt::CXsltException::InvalidElement);
    m_params.Append(CompileWithParam(*childContext));
  }
}

void CApplyImports::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  context.RequireEmptyContent();
}

} // namespace XsltPrivate
