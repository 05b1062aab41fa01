/*
 * Builds the step and path expressions, evaluates the root expression, and checks that a value is
 * a node set. An absolute path gets a CRootExpr as its start, so its steps begin from the context
 * node's owner document, just as a relative path continuing a filter begins from the filter.
 */
#include "xpath/PathExpr.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/Value.h"
#include "xpath/XpathException.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CIterator;
using Xpath::CNodeSet;
using Xpath::CValue;

// Raises NotANodeSet both when the value has another type and when GetNodeSet answers null.
Xpath::CNodeSet* RequireNodeSet(const CValue& value) {
  CNodeSet* nodeSet = value.GetType() == CValue::NodeSetType ? value.GetNodeSet() : nullptr;
  if (!nodeSet) throw Xpath::CXpathException(Xpath::CXpathException::NotANodeSet);
  return nodeSet;
}

XInterface<CValue> CRootExpr::Evaluate(CContext* context) const {
  Dom::XNode node = context->GetNode();
  // With no context node, the null node is passed on unchanged in place of an owner document.
  return new Xpath::CNodeSetValue(XInterface<CNodeSet>(new CSingleNodeSet(node ? node->GetOwnerDocument() : node)));
}

} // namespace XpathPrivate

namespace Xpath {

using Core::XInterface;

CStepExpr::CStepExpr(const XInterface<CAxis>& axis, const XInterface<CNodeTest>& nodeTest)
    : CExpr(Kind), m_axis(axis), m_nodeTest(nodeTest) {}

void CStepExpr::AddPredicate(const XInterface<CPredicate>& predicate) { m_predicates.push_back(predicate); }

CPathExpr::CPathExpr(const XInterface<CExpr>& start) : CExpr(Kind), m_start(start) {}

// Only an absolute path gets a start here; a relative path's start stays null.
CPathExpr::CPathExpr(bool absolute) : CExpr(Kind), m_absolute(absolute) {
  if (absolute) m_start = new XpathPrivate::CRootExpr();
}

void CPathExpr::AddStep(const XInterface<CStepExpr>& step) { m_steps.push_back(step); }

} // namespace Xpath
