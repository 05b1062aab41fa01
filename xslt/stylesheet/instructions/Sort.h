#pragma once
// xsl:sort, the child of xsl:apply-templates and xsl:for-each that orders
// the selected nodes.
#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"
#include "xml/tree/Dom.h"
#include "xslt/stylesheet/Avt.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/base/SortAttributes.h"

namespace XsltPrivate {

class CContext;

class CSort : public CStylesheetElement {
public:
  void Compile(CStaticContext& context);

  Xpath::CExpr* GetSelect() const { return m_select.Get(); }
  Xslt::CAvt* GetLang() const { return m_lang.Get(); }
  Xslt::CAvt* GetDataType() const { return m_dataType.Get(); }
  Xslt::CAvt* GetOrder() const { return m_order.Get(); }
  Xslt::CAvt* GetCaseOrder() const { return m_caseOrder.Get(); }

  // The select value of the context's node as a string.
  Core::String EvaluateKey(CContext& context) const;
  // The same read from the node itself, when select is name(), local-name()
  // (of the node), ".", or one child or attribute step without predicates:
  // true with the key in out; false for any other select.
  bool ReadKey(const Dom::CNode* node, Core::String& out) const;
  // The options, when none needs a context to be known; else null.
  const Xslt::CSortAttributes* GetConstantOptions() const { return m_constant ? &m_constantOptions : nullptr; }

private:
  enum EKeyRead : uint8_t { Evaluated, QualifiedName, LocalName, StringValue, ChildValue, AttributeValue };
  EKeyRead m_read = Evaluated;
  Core::XInterface<Xpath::CNodeTest> m_keyTest;  // of the child or attribute step

  Core::XInterface<Xpath::CExpr> m_select;     // "." when absent
  Core::XInterface<Xslt::CAvt> m_lang;         // null when absent
  Core::XInterface<Xslt::CAvt> m_dataType;     // "text" when absent
  Core::XInterface<Xslt::CAvt> m_order;        // "ascending" when absent
  Core::XInterface<Xslt::CAvt> m_caseOrder;    // null when absent
  bool m_constant = false;
  Xslt::CSortAttributes m_constantOptions;
};

using CSortList = Core::XArray<Core::XInterface<CSort>>;

} // namespace XsltPrivate
