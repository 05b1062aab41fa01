#pragma once
// Selections read straight from the tree: "@a | b" and "a | b", where both
// operands are one step from the context node along the attribute or child
// axis, with a test that needs no prefix and no predicate. The nodes come
// out in document order (attributes, then children) from one iterator,
// without evaluating either operand or merging two lists.
#include <memory>

#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"

namespace XsltPrivate {

class CDirectSelect {
public:
  // Null when select has another shape.
  static std::unique_ptr<CDirectSelect> Of(const Xpath::CExpr* select);

  // The nodes selected from node.
  Core::XInterface<Xpath::CIterator> Iterate(const Dom::XNode& node) const;

  // The tests: of attributes (null: none are selected), and of children
  // (a node passes when either passes; null: not that one).
  const Xpath::CNodeTest* GetAttributeTest() const { return m_attributes.Get(); }
  const Xpath::CNodeTest* GetChildTest(int index) const { return m_children[index].Get(); }

private:
  Core::XInterface<Xpath::CNodeTest> m_attributes;
  Core::XInterface<Xpath::CNodeTest> m_children[2];
};

} // namespace XsltPrivate
