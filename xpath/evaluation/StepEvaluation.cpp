/*
 * Builds the node set of one location step, and evaluates steps and whole paths. A step first
 * tries the access its plan names: an index lookup keyed by a value read from the context, or a
 * search by name. Otherwise it walks its siblings, or its axis through its node test. Its
 * effective predicates then wrap the result. Path evaluation chooses between the full steps and
 * the shorter plan.
 */
#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/PathExpr.h"
#include "xpath/Value.h"
#include "xpath/evaluation/DocumentIndex.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xpath/evaluation/NodeCondition.h"
#include "xpath/evaluation/NodeTestNodeSet.h"
#include "xpath/evaluation/PathNodeSets.h"
#include "xpath/evaluation/PredicateChain.h"

namespace Xpath {

using Core::XInterface;

XInterface<CNodeSet> CStepExpr::CreateNodeSet(CContext* context, const Dom::XNode& node, bool errorFree) const {
  using XpathPrivate::CStepPlan;
  // With no node there is nothing to walk, so a one-element set holding the null node is returned
  // instead of null.
  if (!node) return new XpathPrivate::CSingleNodeSet(Dom::XNode());
  XInterface<CNodeSet> nodeSet;
  switch (m_plan.access) {
  case CStepPlan::ElementsByValue:
  case CStepPlan::ChildrenByValue:
  case CStepPlan::ChildrenByLocalName: {
    bool consulted = false;
    if (m_plan.indexKey.kind != XpathPrivate::CIndexKey::None) {
      // An indexed result already carries the predicates that follow the key, so it is returned
      // without the predicate wrapping at the end.
      XInterface<CNodeSet> indexed = IndexedChildren(context, node, errorFree, consulted);
      if (indexed) return indexed;
    }
    if (m_plan.access == CStepPlan::ElementsByValue) {
      if (node->GetNodeType() == Dom::DOCUMENT_NODE) {
        nodeSet = XpathPrivate::FindElementsByName(node.Get(), m_nodeTest.Get());
      }
    } else if (m_plan.plainName && !consulted && node->FirstChild()) {
      // A parent the index met above is not met again as if it came back.
      nodeSet = XpathPrivate::FindChildrenByName(node.Get(), m_nodeTest.Get());
    }
    break;
  }
  case CStepPlan::ChildrenByName:
    if (node->FirstChild()) nodeSet = XpathPrivate::FindChildrenByName(node.Get(), m_nodeTest.Get());
    break;
  case CStepPlan::ElementsOfName:
    if (node->GetNodeType() == Dom::DOCUMENT_NODE) nodeSet = XpathPrivate::FindElementsByName(node.Get(), m_nodeTest.Get());
    break;
  case CStepPlan::Walk: break;
  }
  // Every case that found no node set, Walk included, ends in one of these two general builders.
  if (!nodeSet && m_plan.walkSiblings) {
    nodeSet = XpathPrivate::CreateSiblingNodeTestNodeSet(context, node, m_plan.siblings, m_nodeTest);
  } else if (!nodeSet) {
    nodeSet = XpathPrivate::CreateNodeTestNodeSet(context, m_axis->CreateNodeSet(node), m_nodeTest);
  }
  const CPredicateList& predicates = Effective();
  if (predicates.empty()) return nodeSet;
  // An errorFree caller vouches for every predicate. Otherwise only the leading ones the check
  // clears count as error free, for example 2 of 3.
  size_t errorFreeLevels = errorFree ? predicates.size() : m_leadingCheck.Count(context);
  // mayRaise is passed as true even when errorFree, so the chain still asks its source whether it
  // raises.
  return XpathPrivate::CreatePredicateNodeSet(context, nodeSet, this, predicates, true, errorFreeLevels);
}

XInterface<CNodeSet> CStepExpr::IndexedChildren(CContext* context, const Dom::XNode& node, bool errorFree,
                                                bool& consulted) const {
  Core::String text;
  // A key that cannot be read leaves consulted false, so the caller may still search children by
  // name.
  if (!XpathPrivate::ReadKey(m_plan.indexKey, context, text)) return nullptr;
  // A prefix the context does not declare raises at the first child walked.
  if (!XpathPrivate::PrefixDeclared(context, m_nodeTest.Get())) return nullptr;
  consulted = true;
  XInterface<CNodeSet> picked;
  switch (m_plan.access) {
  case XpathPrivate::CStepPlan::ElementsByValue:
    if (node->GetNodeType() != Dom::DOCUMENT_NODE) return nullptr;
    picked = XpathPrivate::FindElementsByValue(node.Get(), m_nodeTest.Get(), m_plan.indexKey.attribute, text);
    break;
  case XpathPrivate::CStepPlan::ChildrenByValue:
    picked = XpathPrivate::FindChildrenByValue(context, node.Get(), m_nodeTest, m_plan.indexKey.attribute, text);
    break;
  default: picked = XpathPrivate::FindChildrenByLocalName(context, node.Get(), m_nodeTest, text); break;
  }
  if (!picked || m_afterKey.empty()) return picked;
  size_t leading = errorFree ? Effective().size() : m_leadingCheck.Count(context);
  // The leading count covers the effective predicates and is taken one lower for m_afterKey; 0
  // stays 0 rather than wrapping round size_t. Example: errorFree with 3 effective predicates
  // gives 2.
  return XpathPrivate::CreatePredicateNodeSet(context, picked, this, m_afterKey, true, leading > 0 ? leading - 1 : 0);
}

XInterface<CValue> CStepExpr::Evaluate(CContext* context) const {
  XInterface<CContext> scope = XpathPrivate::CEvaluationCache::Scope(context, m_keptOperands);
  return new CNodeSetValue(CreateNodeSet(scope.Get(), context->GetNode()));
}

XInterface<CValue> CPathExpr::Evaluate(CContext* outer) const {
  XInterface<CContext> scope = XpathPrivate::CEvaluationCache::Scope(outer, m_keptOperands);
  CContext* context = scope.Get();
  // A general path brings the errors of all its nodes forward to its first
  // one; a path that cannot raise is free to walk as it goes wherever that
  // gives document order, and to take its shorter plan.
  bool mayRaise = m_raiseCheck.MayRaise(context);
  // A path that may raise takes the full steps with their shape, otherwise the plan with its
  // shape, so steps and shape always come from the same pair.
  const std::vector<XInterface<CStepExpr>>& steps = mayRaise ? m_steps : m_plan;
  const XpathPrivate::CWalkShape* shape = mayRaise ? &m_stepsShape : &m_planShape;
  XpathPrivate::CPathParts parts{context, m_start, &steps, const_cast<CPathExpr*>(this), shape, !mayRaise,
                                 m_attributesInPlace, &m_stepsRaiseCheck};
  return new CNodeSetValue(XpathPrivate::CreatePathNodeSet(std::move(parts), mayRaise));
}

} // namespace Xpath
