#include "xpath/PathExpr.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/EvaluationCache.h"
#include "xpath/NodeTestNodeSet.h"
#include "xpath/PredicateChain.h"
#include "xpath/Value.h"
#include "xpath/XpathException.h"
#include "xpath/evaluation/DocumentIndex.h"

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

namespace {

// ---- child path -----------------------------------------------------------

// Expressions of a path: the start (when there is one), then the steps.
struct CPathParts {
  XInterface<CContext> context;
  XInterface<Xpath::CExpr> start;
  const std::vector<XInterface<Xpath::CStepExpr>>* steps;  // the plan
  XInterface<Core::CInterface> owner;  // keeps steps and shape
  const CWalkShape* shape;
  bool errorFree;  // no part of the path raises

  size_t Size() const { return steps->size() + (start ? 1 : 0); }
  // The node test of level when its step is one of axis (child or
  // attribute) without predicates that tests more than node(), else null.
  const Xpath::CNodeTest* TestAt(size_t level, int32_t axis) const {
    if (start && level-- == 0) return nullptr;
    const Xpath::CStepExpr& step = *(*steps)[level];
    if (step.GetAxisCode() != axis || !step.GetPredicates().empty()) return nullptr;
    const Xpath::CNodeTest* test = step.GetNodeTest().Get();
    return test->GetKind() == Xpath::CNodeTest::Node ? nullptr : test;
  }
  // The node set of level from node (null for level 0: the path's context).
  XInterface<CNodeSet> Open(size_t level, const Dom::XNode& node) const {
    if (start) {
      if (level == 0) {
        XInterface<CValue> value = start->Evaluate(context.Get());
        return RequireNodeSet(*value);
      }
      --level;
    }
    if (level == 0 && !start) return (*steps)[0]->CreateNodeSet(context.Get(), context->GetNode(), errorFree);
    return (*steps)[level]->CreateNodeSet(context.Get(), node, errorFree);
  }
};

class CChildPathNodeSet final : public CCommonNodeSet {
public:
  CChildPathNodeSet(CPathParts parts, bool mayRaise) : m_parts(std::move(parts)), m_mayRaise(mayRaise) {}
  bool MayRaise() override { return m_mayRaise; }
  XInterface<CIterator> CreateIterator() override;
  int32_t GetCount() override;
  void VisitUnordered(Xpath::CNodeVisitor& visitor) override;

  CPathParts m_parts;
  bool m_mayRaise;

private:
  // The last step when it is an attribute step whose predicates are tested
  // on each attribute in place; else null.
  const Xpath::CStepExpr* InPlaceAttributes() const;
};

class CChildPathIterator final : public CCommonIterator {
public:
  // levels: the path's nodes, or those of its first levels.
  explicit CChildPathIterator(CChildPathNodeSet* nodeSet, size_t levels = 0)
      : CCommonIterator(nodeSet), m_parts(&nodeSet->m_parts), m_levels(levels ? levels : nodeSet->m_parts.Size()) {
    Next();
  }

  ~CChildPathIterator() override {
    while (!m_levels.empty()) m_levels.pop_back();
  }

  void Next() override {
    Advance();
    CIterator* last = m_levels.back().Get();
    if (last) {
      m_node = last->GetNode();
      ++m_position;
    } else {
      m_node = nullptr;
      m_position = 0;
    }
  }

private:
  bool Stands(size_t level) const { return m_levels[level] && m_levels[level]->GetNode(); }

  void Open(size_t level) {
    Dom::XNode node = level > 0 ? m_levels[level - 1]->GetNode() : Dom::XNode();
    m_levels[level] = m_parts->Open(level, node)->CreateIterator();
  }

  // Moves the deepest level to its next node, refilling levels from the
  // ones above as they run out; all levels null when the path is exhausted.
  void Advance() {
    size_t last = m_levels.size() - 1;
    size_t level = last;
    bool advance = true;
    for (;;) {
      bool stands = false;
      if (advance && m_levels[level]) {
        m_levels[level]->Next();
        stands = Stands(level);
      }
      if (!stands) {
        m_levels[level] = nullptr;
        if (level > 0) {
          --level;
          advance = true;
          continue;
        }
        if (!m_first) return;
        m_first = false;
        Open(0);
        if (!Stands(0)) {
          m_levels[0] = nullptr;
          return;
        }
      }
      // level stands on a node: open the levels below it.
      for (;;) {
        if (level == last) return;
        ++level;
        Open(level);
        if (!Stands(level)) break;
      }
      advance = false;
    }
  }

  const CPathParts* m_parts;
  std::vector<XInterface<CIterator>> m_levels;
  bool m_first = true;
};

XInterface<CIterator> CChildPathNodeSet::CreateIterator() { return new CChildPathIterator(this); }

const Xpath::CStepExpr* CChildPathNodeSet::InPlaceAttributes() const {
  // The conditions raise what the predicates raise, in the same order.
  if (!m_parts.context->GetFunctionLibrary()) return nullptr;
  const Xpath::CStepExpr* last = m_parts.steps->back().Get();
  if (last->GetAxisCode() != Xpath::CAxis::Attribute) return nullptr;
  for (const XInterface<Xpath::CPredicate>& predicate : last->GetPredicates()) {
    if (!predicate->GetCondition() || !IsPositionFreeTest(predicate->GetExpr().Get())) return nullptr;
  }
  return last;
}

int32_t CChildPathNodeSet::GetCount() {
  if (m_count < 0 && InPlaceAttributes()) {
    struct CCounter final : Xpath::CNodeVisitor {
      int32_t count = 0;
      void Visit(const Dom::CNode*) override { ++count; }
    } counter;
    VisitUnordered(counter);
    m_count = counter.count;
  }
  return CCommonNodeSet::GetCount();
}

// The attributes of the last level are tested where they stand, without a
// node set and an iterator for each element.
void CChildPathNodeSet::VisitUnordered(Xpath::CNodeVisitor& visitor) {
  const Xpath::CStepExpr* last = InPlaceAttributes();
  if (!last) {
    CCommonNodeSet::VisitUnordered(visitor);
    return;
  }
  CContext* context = m_parts.context.Get();
  const Xpath::CNodeTest* test = last->GetNodeTest().Get();
  const Xpath::CPredicateList& predicates = last->GetPredicates();
  auto visitAttributes = [&](const Dom::CNode* element) {
    int32_t count = element->AttributeCount();
    for (int32_t i = 0; i < count; ++i) {
      const Dom::CNode* attribute = element->AttributeAt(i);
      if (!test->Match(context, attribute)) continue;
      bool kept = true;
      for (size_t p = 0; p < predicates.size() && kept; ++p) kept = predicates[p]->Test(context, attribute);
      if (kept) visitor.Visit(attribute);
    }
  };
  size_t levels = m_parts.Size() - 1;
  if (levels == 0) {
    if (const Dom::CNode* node = context->GetNode().Get()) visitAttributes(node);
    return;
  }
  for (XInterface<CIterator> it = new CChildPathIterator(this, levels); Dom::XNode node = it->GetNode(); it->Next()) {
    visitAttributes(node.Get());
  }
}

// ---- generic path ---------------------------------------------------------

// A set of node records by address: open addressing, linear probing. A
// counted node (a namespace node made on demand) is held while in the set:
// given back, its address could come again for another node.
class CNodeAddressSet {
public:
  // True when the node was not in the set yet.
  bool Insert(const Dom::CNode* node) {
    if (!Add(node)) return false;
    if (node->kind->counted) m_held.emplace_back(const_cast<Dom::CNode*>(node));
    return true;
  }

private:
  bool Add(const Dom::CNode* node) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(node) & mask;; i = (i + 1) & mask) {
      if (!m_slots[i]) {
        m_slots[i] = node;
        ++m_count;
        return true;
      }
      if (m_slots[i] == node) return false;
    }
  }
  static size_t Hash(const Dom::CNode* node) {
    uint64_t h = reinterpret_cast<uintptr_t>(node);
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return static_cast<size_t>(h ^ (h >> 32));
  }
  void Grow() {
    std::vector<const Dom::CNode*> old(m_slots.empty() ? 16 : m_slots.size() * 2, nullptr);
    old.swap(m_slots);
    m_count = 0;
    for (const Dom::CNode* node : old) {
      if (node) Add(node);
    }
  }

  std::vector<const Dom::CNode*> m_slots;
  size_t m_count = 0;
  std::vector<Dom::XNode> m_held;
};

// The nodes of a path whose steps may leave document order or reach a node
// twice: every level is collected once, each new node of a level expanded
// into the next, and the last level sorted into document order.
class CGenericPathNodeSet final : public CCommonNodeSet {
public:
  CGenericPathNodeSet(CPathParts parts, bool mayRaise) : m_parts(std::move(parts)), m_mayRaise(mayRaise) {}

  // Counting needs no order: the nodes are sorted only for an iterator.
  int32_t GetCount() override {
    Collect();
    return static_cast<int32_t>(m_result.size());
  }
  bool MayRaise() override { return m_mayRaise; }
  // Without errors to surface, the walk may stop at the first node that
  // reaches the last level.
  bool HasNodes() override {
    if (m_collected || m_mayRaise) return GetCount() > 0;
    return Walk(nullptr, nullptr);
  }
  // The nodes as the walk meets them, kept nowhere.
  void VisitUnordered(Xpath::CNodeVisitor& visitor) override {
    if (!m_collected) {
      Walk(nullptr, &visitor);
      return;
    }
    for (const Dom::XNode& node : m_result) visitor.Visit(node.Get());
  }
  XInterface<CIterator> CreateIterator() override;

private:
  friend class CGenericPathIterator;
  void Collect();
  void Compute();
  // Collects the nodes of the last level into result, or hands them to
  // visitor, or with neither answers whether there is one.
  bool Walk(std::vector<Dom::XNode>* result, Xpath::CNodeVisitor* visitor);

  CPathParts m_parts;
  bool m_mayRaise;
  bool m_collected = false;
  bool m_computed = false;  // collected and sorted
  std::vector<Dom::XNode> m_result;
};

class CGenericPathIterator final : public CCommonIterator {
public:
  explicit CGenericPathIterator(CGenericPathNodeSet* nodeSet) : CCommonIterator(nodeSet), m_result(&nodeSet->m_result) {
    if (!m_result->empty()) {
      m_node = (*m_result)[0];
      m_position = 1;
    }
  }

  void Next() override {
    if (!m_node) return;
    if (static_cast<size_t>(m_position) < m_result->size()) {
      m_node = (*m_result)[m_position];
      ++m_position;
    } else {
      m_node = nullptr;
      m_position = 0;
    }
  }

private:
  const std::vector<Dom::XNode>* m_result;
};

XInterface<CIterator> CGenericPathNodeSet::CreateIterator() {
  Compute();
  return new CGenericPathIterator(this);
}

void CGenericPathNodeSet::Collect() {
  if (m_collected) return;
  Walk(&m_result, nullptr);
  m_collected = true;
}

void CGenericPathNodeSet::Compute() {
  if (m_computed) return;
  Collect();
  std::vector<Dom::XNode>& result = m_result;
  Xpath::CDataSet* dataSet = m_parts.context->GetDataSet();
  auto before = [dataSet](const Dom::XNode& a, const Dom::XNode& b) { return dataSet->CompareDocumentOrder(a, b) < 0; };
  auto after = [dataSet](const Dom::XNode& a, const Dom::XNode& b) { return dataSet->CompareDocumentOrder(a, b) > 0; };
  if (!std::is_sorted(result.begin(), result.end(), before)) {
    // A reverse axis alone gives its nodes nearest first.
    if (std::is_sorted(result.begin(), result.end(), after)) std::reverse(result.begin(), result.end());
    else std::sort(result.begin(), result.end(), before);
  }
  m_computed = true;
}

bool CGenericPathNodeSet::Walk(std::vector<Dom::XNode>* result, Xpath::CNodeVisitor* visitor) {
  size_t size = m_parts.Size();
  const std::vector<uint8_t>& levels = m_parts.shape->levels;
  // Sets of the nodes met per level, made for the levels that need one.
  std::vector<CNodeAddressSet> seen;
  for (uint8_t flags : levels) {
    if (!(flags & CWalkShape::Distinct)) {
      seen.resize(size);
      break;
    }
  }

  // Depth first, as a loop: each node new to its level is expanded into the
  // next level before its own iterator moves on.
  struct CFrame {
    size_t level;
    XInterface<CIterator> iterator;
    bool moved;
  };
  const Xpath::CNodeTest* lastChildTest = size > 1 ? m_parts.TestAt(size - 1, Xpath::CAxis::Child) : nullptr;
  const Xpath::CNodeTest* lastAttributeTest = size > 1 ? m_parts.TestAt(size - 1, Xpath::CAxis::Attribute) : nullptr;
  std::vector<CFrame> stack;
  stack.reserve(size);  // one frame per level at most
  stack.push_back({0, m_parts.Open(0, Dom::XNode())->CreateIterator(), true});
  while (!stack.empty()) {
    CFrame& frame = stack.back();
    if (!frame.moved) frame.iterator->Next();
    frame.moved = false;
    Dom::XNode node = frame.iterator->GetNode();
    if (!node) {
      stack.pop_back();
      continue;
    }
    size_t level = frame.level;
    if (!(levels[level] & CWalkShape::Distinct) && !seen[level].Insert(node.Get())) continue;
    if (level + 1 == size) {
      if (result) result->push_back(std::move(node));
      else if (visitor) visitor->Visit(node.Get());
      else return true;
      continue;
    }
    if ((levels[level + 1] & CWalkShape::NeedsChildren) && !node->FirstChild()) continue;
    if ((levels[level + 1] & CWalkShape::NeedsElement) && node->GetNodeType() != Dom::ELEMENT_NODE) continue;
    if (level + 2 == size && lastChildTest) {
      // The last level's children are taken in place, without a node set.
      for (Dom::CNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (!lastChildTest->Match(m_parts.context.Get(), child)) continue;
        if (!(levels[level + 1] & CWalkShape::Distinct) && !seen[level + 1].Insert(child)) continue;
        if (result) result->push_back(child);
        else if (visitor) visitor->Visit(child);
        else return true;
      }
      continue;
    }
    if (level + 2 == size && lastAttributeTest) {
      // So are the attributes.
      int32_t count = node->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        Dom::CNode* attribute = node->AttributeAt(i);
        if (!lastAttributeTest->Match(m_parts.context.Get(), attribute)) continue;
        if (!(levels[level + 1] & CWalkShape::Distinct) && !seen[level + 1].Insert(attribute)) continue;
        if (result) result->push_back(attribute);
        else if (visitor) visitor->Visit(attribute);
        else return true;
      }
      continue;
    }
    XInterface<CIterator> next = m_parts.Open(level + 1, node)->CreateIterator();
    stack.push_back({level + 1, std::move(next), true});
  }
  return false;
}

} // namespace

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
  XInterface<CNodeSet> nodeSet;
  if (shape.general) nodeSet = new XpathPrivate::CGenericPathNodeSet(std::move(parts), mayRaise);
  else nodeSet = new XpathPrivate::CChildPathNodeSet(std::move(parts), mayRaise);
  return new CNodeSetValue(nodeSet);
}

} // namespace Xpath
