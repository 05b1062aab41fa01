#pragma once
// Selections read straight from the tree: "@a | b", "a | b" and "a" alone,
// where each operand is one step from the context node along the attribute
// or child axis, with a test that needs no prefix and no predicate. The
// nodes come out in document order (attributes, then children) from one
// iterator, without evaluating an operand or merging two lists.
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
  // node(): every child.
  static const CDirectSelect& Children();

  // The nodes selected from node.
  Core::XInterface<Xpath::CIterator> Iterate(const Dom::XNode& node) const;

  // The tests: of attributes (null: none are selected), and of children
  // (a node passes when either passes; null: not that one).
  const Xpath::CNodeTest* GetAttributeTest() const { return m_attributes.Get(); }
  // True for "@*|node()": every attribute, then every child.
  bool SelectsAttributesAndNodes() const {
    int32_t kind = m_attributes ? m_attributes->GetKind() : -1;
    if (kind != Xpath::CNodeTest::Wildcard && kind != Xpath::CNodeTest::Node) return false;
    for (const Core::XInterface<Xpath::CNodeTest>& test : m_children)
      if (test && test->GetKind() == Xpath::CNodeTest::Node) return true;
    return false;
  }
  bool SelectsChildren() const { return m_allChildren || m_children[0] || m_children[1]; }
  bool PassesAsChild(const Dom::CNode* child) const {
    if (m_allChildren) return true;
    for (const Core::XInterface<Xpath::CNodeTest>& test : m_children)
      if (test && test->Match(nullptr, child)) return true;
    return false;
  }

private:
  Core::XInterface<Xpath::CNodeTest> m_attributes;
  Core::XInterface<Xpath::CNodeTest> m_children[2];
  bool m_allChildren = false;
};

} // namespace XsltPrivate
