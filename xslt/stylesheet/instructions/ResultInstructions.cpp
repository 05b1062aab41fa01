/*
 * Compiles the instructions that write result nodes. Each one reads its attributes into
 * expressions or attribute value templates, then compiles its children with CompileContent.
 * Literal result elements and their attributes take a separate path: the element turns each
 * non-XSLT attribute into a CAttribute item and places it in its content ahead of the children.
 * Text and value-of also record, at compile time, whether their output can be read straight from
 * the node.
 */
#include "xslt/stylesheet/instructions/ResultInstructions.h"

#include "xpath/Axis.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Shape.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/Avt.h"

namespace XsltPrivate {

void CText::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_disableOutputEscaping = context.GetYesNoAttribute(u"disable-output-escaping", false, false);
  Dom::XNode element = context.GetNode();
  // Text and CDATA children are joined in order; any other child that is not ignored is an error.
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    int32_t type = child->GetNodeType();
    if (type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE) {
      m_text += child->ValueView();
    } else if (!IsIgnoredInStylesheet(child)) {
      // The error is raised in a context built on the offending child, so it is reported at that
      // child rather than at xsl:text.
      Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
      childContext->ThrowError(Xslt::CXsltException::InvalidContent);
    }
  }
}

void CText::CompileLiteral(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  // The whole value of the text node, with output escaping always left on.
  m_text = context.GetNode()->ValueView();
  m_disableOutputEscaping = false;
}

void CValueOf::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_select = CompileExpressionAttribute(context, u"select", nullptr, true);
  m_disableOutputEscaping = context.GetYesNoAttribute(u"disable-output-escaping", false, false);
  context.RequireEmptyContent();
  const Xpath::CExpr* select = m_select.Get();
  // Only string(.) and normalize-space(.) on the context node are read directly; any other core
  // call, such as name(.), stays Evaluated.
  if (Core::StringView call = Xpath::CoreCallOnContextNode(select); !call.empty()) {
    if (call == u"string") m_read = StringValue;
    else if (call == u"normalize-space") m_read = NormalizedStringValue;
  } else if (Xpath::IsContextNode(select)) {
    m_read = StringValue;
  }
}

void CElement::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_nameAvt = CompileAvtAttribute(context, u"name", nullptr, true);
  // A computed name is checked when it is known.
  Core::String name;
  context.GetAttribute(u"name", name);
  // A name holding '{' is a template whose value is known only at run time, so only a fixed name
  // like "a:b" is checked as a QName here.
  if (name.find(u'{') == Core::String::npos) context.RequireQName(u"name", name);
  m_namespaceAvt = CompileAvtAttribute(context, u"namespace", nullptr, false);
  context.GetQNameListAttribute(u"use-attribute-sets", m_usedAttributeSets, false, false);
  CompileContent(m_content, context);
}

void CElement::CompileLiteral(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_literal = true;
  Dom::XNode element = context.GetNode();
  m_nameAvt = CompileAvt(context, element->NodeNameView());
  context.GetXsltQNameListAttribute(u"use-attribute-sets", m_usedAttributeSets, false, false);
  for (int32_t i = 0; i < element->AttributeCount(); ++i) {
    Dom::CNode* attribute = element->AttributeAt(i);
    // Attributes in the XSLT namespace are directives of the stylesheet, not output, so they are
    // skipped.
    if (attribute->NamespaceUriView() == XsltNamespaceUri) continue;
    Core::XInterface<CStaticContext> attributeContext(new CStaticContext(context, Dom::XNode(attribute)));
    Core::XInterface<CAttribute> compiled(new CAttribute);
    compiled->CompileLiteral(*attributeContext);
    // These attribute items are appended before CompileContent runs, which places them ahead of
    // the element's children in m_content.
    AppendInstruction(m_content, compiled);
  }
  CompileContent(m_content, context);
}

void CAttribute::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_nameAvt = CompileAvtAttribute(context, u"name", nullptr, true);
  m_namespaceAvt = CompileAvtAttribute(context, u"namespace", nullptr, false);
  CompileContent(m_content, context);
}

void CAttribute::CompileLiteral(CStaticContext& attributeContext) {
  CStylesheetElement::Compile(attributeContext);
  Dom::XNode attribute = attributeContext.GetNode();
  m_nameAvt = CompileAvt(attributeContext, attribute->NodeNameView());
  // The written value becomes a template, so a value like "{@id}.html" is evaluated at run time.
  m_valueAvt = CompileAvt(attributeContext, attribute->ValueView());
}

void CComment::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  CompileContent(m_content, context);
}

void CProcessingInstruction::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_nameAvt = CompileAvtAttribute(context, u"name", nullptr, true);
  CompileContent(m_content, context);
}

} // namespace XsltPrivate
