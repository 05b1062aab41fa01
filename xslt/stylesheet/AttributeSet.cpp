/*
 * Compiles an xsl:attribute-set element by reading its name and its use-attribute-sets list
 * through the static context, then compiling its children in document order. Any child that is not
 * skipped must be an xsl:attribute element, and each one is compiled under a context of its own.
 */
#include "xslt/stylesheet/AttributeSet.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

CAttributeSet::CAttributeSet() = default;
CAttributeSet::~CAttributeSet() = default;

void CAttributeSet::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_name = context.GetQNameAttribute(u"name", false, true);
  context.GetQNameListAttribute(u"use-attribute-sets", m_usedAttributeSets, false, false);
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    // Children that IsIgnoredInStylesheet accepts are passed over before any check is made.
    if (IsIgnoredInStylesheet(child)) continue;
    // Errors for the child are raised through this context, so they are tied to the child node
    // rather than to the set.
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    // Text and other non-element children are rejected as InvalidPcdata, and any element other
    // than xsl:attribute is rejected as InvalidElement.
    if (child->GetNodeType() != Dom::ELEMENT_NODE) childContext->ThrowError(Xslt::CXsltException::InvalidPcdata);
    if (!childContext->IsXsltElement() || child->LocalNameView() != u"attribute")
      childContext->ThrowError(Xslt::CXsltException::InvalidElement);
    Core::XInterface<CAttribute> attribute(new CAttribute);
    attribute->Compile(*childContext);
    // Appended in document order, which is the order GetAttribute(i) returns them.
    m_attributes.Append(attribute);
  }
}

} // namespace XsltPrivate
