#include "xpath/PathExpr.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/Value.h"
#include "xpath/XpathException.h"
#include "xpath/evaluation/DocumentIndex.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xpath/evaluation/NodeTestNodeSet.h"
#include "xpath/evaluation/PathNodeSets.h"
#include "xpath/evaluation/PredicateChain.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CIterator;
using Xpath::CNodeSet;
using Xpath::CValue;

Xpath::CNodeSet* RequireNodeSet(const CValue& value) {
  CNodeSet* nodeSet = value.GetType() == CValue::NodeSetType ? value.GetNodeSet() : nullptr;
  if (!nodeSet) throw Xpath::CXpathException(Xpath::CXpathException::NotANodeSet);
  return nodeSet;
}

XInterface<CValue> CRootExpr::Evaluate(CContext* context) const {
  Dom::XNode node = context->GetNode();
  return new Xpath::CNodeSetValue(XInterface<CNodeSet>(new CSingleNodeSet(node ? node->GetOwnerDocument() : node)));
}

} // namespace XpathPrivate

namespace Xpath {

using Core::XInterface;

namespace {

XpathPrivate::CStepPlan PlanStep(int32_t axis, const CNodeTest* test, const CPredicateList& predicates) {
  using XpathPrivate::CStepPlan;
  CStepPlan plan;
  plan.plainName = XpathPrivate::IsUnprefixedName(test);
  bool sibling = axis == CAxis::Child || axis == CAxis::FollowingSibling || axis == CAxis::PrecedingSibling;
  if (sibling && test->GetKind() != CNodeTest::Node) {
    plan.walkSiblings = true;
    plan.siblings = axis == CAxis::Child              ? XpathPrivate::ESiblingWalk::Children
                    : axis == CAxis::FollowingSibling ? XpathPrivate::ESiblingWalk::FollowingSiblings
                                                      : XpathPrivate::ESiblingWalk::PrecedingSiblings;
  }
  bool descendants = axis == CAxis::Descendant && plan.plainName;
  if (descendants) plan.access = CStepPlan::ElementsOfName;
  if (axis != CAxis::Child && !descendants) return plan;
  if (axis == CAxis::Child && plan.plainName) plan.access = CStepPlan::ChildrenByName;
  // Only elements have the local name a name key gives.
  int32_t kind = test->GetKind();
  bool elements = kind == CNodeTest::QName || kind == CNodeTest::Wildcard || kind == CNodeTest::NamespaceWildcard;
  for (size_t i = 0; i < predicates.size() && i < 256; ++i) {
    const XpathPrivate::CNodeCondition* condition = predicates[i]->GetCondition();
    CStepPlan::EAccess keyed = CStepPlan::Walk;
    if (condition && condition->MayGiveAttributeKey()) {
      keyed = descendants ? CStepPlan::ElementsByValue : CStepPlan::ChildrenByValue;
    } else if (condition && elements && !descendants && condition->MayGiveNameKey()) {
      keyed = CStepPlan::ChildrenByLocalName;
    }
    if (keyed != CStepPlan::Walk) {
      plan.access = keyed;
      plan.key = static_cast<uint8_t>(i);
      break;
    }
    if (!XpathPrivate::IsConstantExpr(predicates[i]->GetExpr().Get())) break;
  }
  return plan;
}

} // namespace

CStepExpr::CStepExpr(const XInterface<CAxis>& axis, const XInterface<CNodeTest>& nodeTest)
    : CExpr(Kind), m_axis(axis), m_nodeTest(nodeTest), m_plan(PlanStep(axis->GetAxisCode(), nodeTest.Get(), {})) {}

void CStepExpr::AddPredicate(const XInterface<CPredicate>& predicate) {
  m_predicates.push_back(predicate);
  m_plan = PlanStep(GetAxisCode(), m_nodeTest.Get(), m_predicates);
}

XInterface<CNodeSet> CStepExpr::CreateNodeSet(CContext* context, const Dom::XNode& node, bool errorFree) const {
  using XpathPrivate::CStepPlan;
  if (!node) return new XpathPrivate::CSingleNodeSet(Dom::XNode());
  XInterface<CNodeSet> nodeSet;
  switch (m_plan.access) {
  case CStepPlan::ElementsByValue:
  case CStepPlan::ChildrenByValue:
  case CStepPlan::ChildrenByLocalName: {
    // The key applies when the constants before it keep every node.
    const CPredicateList* effective = Effective(context);
    bool consulted = false;
    if (effective && !effective->empty() && (*effective)[0] == m_predicates[m_plan.key]) {
      XInterface<CNodeSet> indexed = IndexedChildren(context, node, *effective, errorFree, consulted);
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
  if (!nodeSet && m_plan.walkSiblings) {
    nodeSet = XpathPrivate::CreateSiblingNodeTestNodeSet(context, node, m_plan.siblings, m_nodeTest);
  } else if (!nodeSet) {
    nodeSet = XpathPrivate::CreateNodeTestNodeSet(context, m_axis->CreateNodeSet(node), m_nodeTest);
  }
  if (m_predicates.empty()) return nodeSet;
  if (const CPredicateList* effective = Effective(context)) {
    if (effective->empty()) return nodeSet;
    size_t errorFreeLevels = errorFree ? effective->size() : m_effectiveLeadingCheck.Count(context, *effective);
    return XpathPrivate::CreatePredicateNodeSet(context, nodeSet, this, *effective, true, errorFreeLevels);
  }
  size_t errorFreeLevels = errorFree ? m_predicates.size() : m_leadingCheck.Count(context, m_predicates);
  return XpathPrivate::CreatePredicateNodeSet(context, nodeSet, this, m_predicates, true, errorFreeLevels);
}

const CPredicateList* CStepExpr::Effective(CContext* context) const {
  if (!m_effective && context->GetFunctionLibrary()) {
    // Leaving out a predicate that keeps every node changes no position
    // the others see.
    auto effective = std::make_unique<CPredicateList>();
    for (const XInterface<CPredicate>& predicate : m_predicates) {
      if (!predicate->KeepsAll(context)) effective->push_back(predicate);
    }
    m_effective = std::move(effective);
  }
  return m_effective.get();
}

XInterface<CNodeSet> CStepExpr::IndexedChildren(CContext* context, const Dom::XNode& node,
                                                const CPredicateList& effective, bool errorFree,
                                                bool& consulted) const {
  const XpathPrivate::CNodeCondition* condition = effective[0]->GetCondition();
  const CNodeTest* attributeTest = nullptr;
  Core::String text;
  bool byValue = m_plan.access != XpathPrivate::CStepPlan::ChildrenByLocalName;
  if (byValue ? !condition->AttributeKey(context, attributeTest, text) : !condition->NameKey(context, text)) {
    return nullptr;
  }
  // A prefix the context does not declare raises at the first child walked.
  if (!XpathPrivate::PrefixDeclared(context, m_nodeTest.Get())) return nullptr;
  consulted = true;
  XInterface<CNodeSet> picked;
  switch (m_plan.access) {
  case XpathPrivate::CStepPlan::ElementsByValue:
    if (node->GetNodeType() != Dom::DOCUMENT_NODE) return nullptr;
    picked = XpathPrivate::FindElementsByValue(node.Get(), m_nodeTest.Get(), attributeTest, text);
    break;
  case XpathPrivate::CStepPlan::ChildrenByValue:
    picked = XpathPrivate::FindChildrenByValue(context, node.Get(), m_nodeTest, attributeTest, text);
    break;
  default: picked = XpathPrivate::FindChildrenByLocalName(context, node.Get(), m_nodeTest, text); break;
  }
  if (!picked || effective.size() == 1) return picked;
  if (!m_afterIndexed) m_afterIndexed = std::make_unique<CPredicateList>(effective.begin() + 1, effective.end());
  size_t leading = errorFree ? effective.size() : m_effectiveLeadingCheck.Count(context, effective);
  return XpathPrivate::CreatePredicateNodeSet(context, picked, this, *m_afterIndexed, true,
                                              leading > 0 ? leading - 1 : 0);
}

XInterface<CValue> CStepExpr::Evaluate(CContext* context) const {
  XInterface<CContext> scope = XpathPrivate::CEvaluationCache::Scope(context, m_keptCheck.Needed(this, context));
  return new CNodeSetValue(CreateNodeSet(scope.Get(), context->GetNode()));
}

CPathExpr::CPathExpr(const XInterface<CExpr>& start)
    : CExpr(Kind), m_startIsRoot(start && start->GetKind() == EKind::Root), m_start(start) {}

CPathExpr::CPathExpr(bool absolute) : CExpr(Kind), m_startIsRoot(absolute), m_absolute(absolute) {
  if (absolute) m_start = new XpathPrivate::CRootExpr();
}

void CPathExpr::AddStep(const XInterface<CStepExpr>& step) {
  m_steps.push_back(step);
  if (!m_plan.empty() && step->GetAxisCode() == CAxis::Child) {
    const CStepExpr& last = *m_plan.back();
    bool positionFree = true;
    for (const XInterface<CPredicate>& predicate : step->GetPredicates()) {
      positionFree = positionFree && XpathPrivate::IsPositionFreeTest(predicate->GetExpr().Get());
    }
    if (positionFree && last.GetAxisCode() == CAxis::DescendantOrSelf &&
        last.GetNodeTest()->GetKind() == CNodeTest::Node && last.GetPredicates().empty()) {
      XInterface<CStepExpr> descendant = new CStepExpr(new XpathPrivate::CDescendantAxis(), step->GetNodeTest());
      for (const XInterface<CPredicate>& predicate : step->GetPredicates()) descendant->AddPredicate(predicate);
      m_plan.back() = descendant;
      return;
    }
  }
  m_plan.push_back(step);
}

bool CPathExpr::IsGeneral(const std::vector<XInterface<CStepExpr>>& steps, bool exact) const {
  if (m_start && !m_absolute) return true;
  size_t i = 0;
  if (!exact) {
    // From the one context (or root) node, self and parent steps keep one
    // node, and one more step on a forward axis gives document order.
    while (i < steps.size() &&
           (steps[i]->GetAxisCode() == CAxis::Self || steps[i]->GetAxisCode() == CAxis::Parent)) {
      ++i;
    }
    if (i + 1 == steps.size()) {
      switch (steps[i]->GetAxisCode()) {
      case CAxis::Ancestor:
      case CAxis::AncestorOrSelf:
      case CAxis::Preceding:
      case CAxis::PrecedingSibling:
        return true;
      default:
        return false;
      }
    }
  }
  for (; i < steps.size(); ++i) {
    switch (steps[i]->GetAxisCode()) {
    case CAxis::Child:
    case CAxis::Self:
      break;
    case CAxis::Descendant:
    case CAxis::Attribute:
    case CAxis::DescendantOrSelf:
      if (i + 1 < steps.size()) return true;
      break;
    case CAxis::Namespace:
      // Shared namespace nodes: from more than one element only a collected
      // walk gives each once.
      if (i > 0) return true;
      break;
    default:
      return true;
    }
  }
  return false;
}

XpathPrivate::CWalkShape CPathExpr::ShapeOf(const std::vector<XInterface<CStepExpr>>& steps, bool exact) const {
  XpathPrivate::CWalkShape shape;
  shape.general = IsGeneral(steps, exact);
  using XpathPrivate::CWalkShape;
  // A level needs no check for nodes reached twice when it is the first, or
  // when its step goes down one level (or stays) from the distinct nodes of
  // the level above. Steps that need children are skipped for nodes without.
  size_t offset = m_start ? 1 : 0;
  size_t size = steps.size() + offset;
  shape.levels.assign(size, 0);
  if (size == 0) return shape;
  // Any axis from one node gives distinct nodes.
  bool single = m_start && m_startIsRoot;
  shape.levels[0] = CWalkShape::Distinct;
  for (size_t level = 1; level < size; ++level) {
    int32_t axis = steps[level - offset]->GetAxisCode();
    // Not the namespace axis: elements that declare nothing share the
    // namespace nodes of the element that declared them.
    bool distinct = single || ((shape.levels[level - 1] & CWalkShape::Distinct) &&
                               (axis == CAxis::Child || axis == CAxis::Attribute || axis == CAxis::Self));
    single = single && (axis == CAxis::Self || axis == CAxis::Parent);
    uint8_t flags = distinct ? CWalkShape::Distinct : 0;
    if (axis == CAxis::Child || axis == CAxis::Descendant) flags |= CWalkShape::NeedsChildren;
    if (axis == CAxis::Attribute || axis == CAxis::Namespace) flags |= CWalkShape::NeedsElement;
    shape.levels[level] = flags;
  }
  return shape;
}

XInterface<CValue> CPathExpr::Evaluate(CContext* outer) const {
  XInterface<CContext> scope = XpathPrivate::CEvaluationCache::Scope(outer, m_keptCheck.Needed(this, outer));
  CContext* context = scope.Get();
  bool mayRaise = m_raiseCheck.MayRaise(
      context, [this](XpathPrivate::CRaiseConditions& conditions) { return XpathPrivate::IsErrorFree(this, conditions); });
  // A general path brings the errors of all its nodes forward to its first
  // one; a path that cannot raise is free to walk as it goes wherever that
  // gives document order, and to take its shorter plan.
  const std::vector<XInterface<CStepExpr>>& steps = mayRaise ? m_steps : m_plan;
  if (!m_shapes) m_shapes.reset(new CShapes{ShapeOf(m_steps, true), ShapeOf(m_plan, false)});
  const XpathPrivate::CWalkShape& shape = mayRaise ? m_shapes->steps : m_shapes->plan;
  XpathPrivate::CPathParts parts{context, m_start, &steps, const_cast<CPathExpr*>(this), &shape, !mayRaise};
  return new CNodeSetValue(XpathPrivate::CreatePathNodeSet(std::move(parts), mayRaise));
}

} // namespace Xpath
