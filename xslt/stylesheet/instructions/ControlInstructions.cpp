/*
 * Compiles xsl:for-each, xsl:if, xsl:choose with its xsl:when and xsl:otherwise children,
 * xsl:message and xsl:fallback. Each first records the common element data, then reads its
 * attributes, then compiles its children into a content list. xsl:if, xsl:when and xsl:otherwise
 * need a context of their own only when their content declares a variable. xsl:for-each keeps that
 * fact separately in m_bindsLocally. xsl:choose walks its children itself, so that every xsl:when
 * comes before a single xsl:otherwise.
 */
#include "xslt/stylesheet/instructions/ControlInstructions.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/CompiledExpression.h"

namespace XsltPrivate {

void CForEach::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_select = CompileExpressionAttribute(context, u"select", nullptr, true);
  // CompileLeadingAndContent opens no scope, so this one bounds the bindings made while the sorts
  // and body compile. It ends when Compile returns.
  CStaticContext::CBindingScope scope(context);
  CompileLeadingAndContent(m_content, context, u"sort", [&](CStaticContext& sortContext) {
    Core::XInterface<CSort> sort(new CSort);
    sort->Compile(sortContext);
    m_sorts.Append(sort);
  });
  // BindsInItsContext stays at the base default (true). Whether the body's own items bind is
  // recorded apart from it.
  m_bindsLocally = DeclaresVariable(m_content);
}

void CIf::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_test = CompileExpressionAttribute(context, u"test", nullptr, true);
  CompileContent(m_content, context);
  // An xsl:if whose content holds an xsl:variable and an xsl:value-of gives true. A variable
  // nested deeper gives false.
  SetBindsInItsContext(DeclaresVariable(m_content));
}

void CWhen::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_test = CompileExpressionAttribute(context, u"test", nullptr, true);
  CompileContent(m_content, context);
  SetBindsInItsContext(DeclaresVariable(m_content));
}

void COtherwise::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  CompileContent(m_content, context);
  SetBindsInItsContext(DeclaresVariable(m_content));
}

void CChoose::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    // Children that IsIgnoredInStylesheet accepts are skipped before any check, so they are never
    // reported as invalid.
    if (IsIgnoredInStylesheet(child)) continue;
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    bool xslt = childContext->IsXsltElement();
    if (xslt && child->LocalNameView() == u"when") {
      // Once an xsl:otherwise has been read, any further xsl:when or xsl:otherwise is misplaced.
      // For example, when, when, otherwise passes, but when, otherwise, when throws at the last
      // one.
      if (m_otherwise) childContext->ThrowError(Xslt::CXsltException::MisplacedElement);
      Core::XInterface<CWhen> when(new CWhen);
      when->Compile(*childContext);
      m_whens.Append(when);
    } else if (xslt && child->LocalNameView() == u"otherwise") {
      if (m_otherwise) childContext->ThrowError(Xslt::CXsltException::MisplacedElement);
      m_otherwise = new COtherwise;
      m_otherwise->Compile(*childContext);
    } else {
      // Any other child, whether XSLT or not, including a literal result element, is an invalid
      // element.
      childContext->ThrowError(Xslt::CXsltException::InvalidElement);
    }
  }
  // At least one xsl:when is required. A choose holding only xsl:otherwise throws MissingElement.
  if (m_whens.GetSize() == 0)
    context.ThrowError(Xslt::CXsltException::MissingElement, XsltNamespaceUri, u"when");
}

void CMessage::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_terminate = context.GetYesNoAttribute(u"terminate", false, false);
  CompileContent(m_content, context);
}

void CFallback::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  // The fallback content compiles like any other template content, into its own list.
  CompileContent(m_content, context);
}

} // namespace XsltPrivate
