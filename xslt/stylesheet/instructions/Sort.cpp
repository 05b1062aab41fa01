/*
 * Compiles xsl:sort and reads its keys. At compile time the shape of select is inspected to pick a
 * way of reading the key straight from a node; ReadKey then uses that choice and returns false
 * when the key must be evaluated. After every option has been compiled, the options that need no
 * context are worked out once and kept.
 */
#include "xslt/stylesheet/instructions/Sort.h"

#include "xpath/Axis.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Shape.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/SortOptions.h"
#include "xslt/stylesheet/patterns/PlainStep.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/Avt.h"

namespace XsltPrivate {

bool CSort::ReadKey(const Dom::CNode* node, Core::String& out) const {
  switch (m_read) {
  case QualifiedName:
    out.assign(Xpath::XpathName(node));
    return true;
  case LocalName:
    out.assign(Xpath::XpathLocalName(node));
    return true;
  case StringValue:
    out.clear();
    node->AppendStringValue(out);
    return true;
  case ChildValue:
    out.clear();
    for (const Dom::CNode* child = node->FirstChild(); child; child = child->NextSibling()) {
      // Only the first child that matches counts; when none matches, the key stays empty.
      if (m_keyTest->Match(nullptr, child)) {
        child->AppendStringValue(out);
        break;
      }
    }
    return true;
  case AttributeValue:
    out.clear();
    for (int32_t i = 0, n = node->AttributeCount(); i < n; ++i) {
      const Dom::CNode* attribute = node->AttributeAt(i);
      if (m_keyTest->Match(nullptr, attribute)) {
        // The first matching attribute gives the key; with none, out stays cleared.
        out.assign(attribute->ValueView());
        break;
      }
    }
    return true;
  default:
    // The Evaluated case: the caller has to evaluate select instead.
    return false;
  }
}

void CSort::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_select = CompileExpressionAttribute(context, u"select", u".", false);
  const Xpath::CExpr* select = m_select.Get();
  // name(.) and local-name(.) are read from the node; other calls on the context node, such as
  // string(.), stay Evaluated, while a bare "." is handled next.
  if (Core::StringView call = Xpath::CoreCallOnContextNode(select); !call.empty()) {
    if (call == u"name") m_read = QualifiedName;
    else if (call == u"local-name") m_read = LocalName;
  } else if (Xpath::IsContextNode(select)) {
    m_read = StringValue;
  } else if (const Xpath::CStepExpr* step = Xpath::PlainStep(select); step && NeedsNoContext(step->GetNodeTest().Get())) {
    if (step->GetAxisCode() == Xpath::CAxis::Child) m_read = ChildValue;
    else if (step->GetAxisCode() == Xpath::CAxis::Attribute) m_read = AttributeValue;
    m_keyTest = step->GetNodeTest();
  }
  m_lang = CompileAvtAttribute(context, u"lang", nullptr, false);
  m_dataType = CompileAvtAttribute(context, u"data-type", u"text", false);
  m_order = CompileAvtAttribute(context, u"order", u"ascending", false);
  m_caseOrder = CompileAvtAttribute(context, u"case-order", nullptr, false);
  context.RequireEmptyContent();
  // Runs last, because it reads the lang, data-type, order and case-order templates compiled just
  // above.
  m_constant = ConstantSortOptions(*this, m_constantOptions);
}

} // namespace XsltPrivate
