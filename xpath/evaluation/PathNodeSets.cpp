#include "xpath/evaluation/PathNodeSets.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xpath/evaluation/ChildWalk.h"
#include "xpath/evaluation/DocumentIndex.h"
#include "xpath/evaluation/PathFirstNode.h"
#include "xpath/Value.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CIterator;
using Xpath::CNodeSet;
using Xpath::CValue;

namespace {

// Counts the nodes a walk meets.
struct CCounter final : Xpath::CNodeVisitor {
  int32_t count = 0;
  bool Visit(const Dom::CNode*) override {
    ++count;
    return true;
  }
};

class CChildPathNodeSet final : public CCommonNodeSet {
public:
  CChildPathNodeSet(CPathParts parts, bool mayRaise) : m_parts(std::move(parts)), m_mayRaise(mayRaise) {}
  bool MayRaise() override { return m_mayRaise; }
  XInterface<CIterator> CreateIterator() override;
  int32_t GetCount() override;
  Dom::XNode GetFirstNode() override;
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

// The string value of a child (an argument of a string function) asks for
// the first node alone: one plain child step seeks it among the children in
// place, with no node set or iterator for the step. A parent with many
// children is left to the step's own road, which reads them by name through
// the document's index.
Dom::XNode CChildPathNodeSet::GetFirstNode() {
  Dom::XNode first;
  if (!m_mayRaise && SeekFirstNode(m_parts, nullptr, first)) return first;
  const Xpath::CNodeTest* test = m_parts.Size() == 1 ? m_parts.TestAt(0, Xpath::CAxis::Child) : nullptr;
  if (!test) return CCommonNodeSet::GetFirstNode();
  CContext* context = m_parts.context.Get();
  Dom::XNode origin = context->GetNode();
  if (!origin) return Dom::XNode();
  if (MayIndexChildren(origin.Get())) return CCommonNodeSet::GetFirstNode();
  return Dom::XNode(CChildWalk<const Xpath::CNodeTest>(context, Children, *test).First(origin.Get()));
}

const Xpath::CStepExpr* CChildPathNodeSet::InPlaceAttributes() const {
  if (!m_parts.attributesInPlace) return nullptr;
  return m_parts.steps->back().Get();
}

int32_t CChildPathNodeSet::GetCount() {
  if (m_count < 0 && InPlaceAttributes()) {
    CCounter counter;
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
  // False once the visitor has seen enough.
  auto visitAttributes = [&](const Dom::CNode* element) {
    int32_t count = element->AttributeCount();
    for (int32_t i = 0; i < count; ++i) {
      const Dom::CNode* attribute = element->AttributeAt(i);
      if (!test->Match(context, attribute)) continue;
      bool kept = true;
      for (size_t p = 0; p < predicates.size() && kept; ++p) kept = predicates[p]->Test(context, attribute);
      if (kept && !visitor.Visit(attribute)) return false;
    }
    return true;
  };
  size_t levels = m_parts.Size() - 1;
  if (levels == 0) {
    if (const Dom::CNode* node = context->GetNode().Get()) visitAttributes(node);
    return;
  }
  for (XInterface<CIterator> it = new CChildPathIterator(this, levels); Dom::XNode node = it->GetNode(); it->Next()) {
    if (!visitAttributes(node.Get())) return;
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

  // Counting needs no order and keeps no node: a set not collected yet
  // counts the nodes as its walk meets them (count() of a path); the nodes
  // are collected, and sorted, only for an iterator.
  int32_t GetCount() override {
    if (m_collected) return static_cast<int32_t>(m_result.size());
    if (m_walkedCount < 0) {
      CCounter counter;
      Walk(nullptr, &counter);
      m_walkedCount = counter.count;
    }
    return m_walkedCount;
  }
  bool MayRaise() override { return m_mayRaise; }
  // Without errors to surface, the walk may stop at the first node that
  // reaches the last level.
  bool HasNodes() override {
    if (m_collected || m_walkedCount >= 0 || m_mayRaise) return GetCount() > 0;
    return Walk(nullptr, nullptr);
  }
  // The nodes as the walk meets them, kept nowhere.
  void VisitUnordered(Xpath::CNodeVisitor& visitor) override {
    if (!m_collected) {
      Walk(nullptr, &visitor);
      return;
    }
    for (const Dom::XNode& node : m_result) {
      if (!visitor.Visit(node.Get())) return;
    }
  }
  XInterface<CIterator> CreateIterator() override;
  Dom::XNode GetFirstNode() override;

private:
  friend class CGenericPathIterator;
  void Collect();
  void Compute();
  // Collects the nodes of the last level into result, or hands them to
  // visitor, or with neither answers whether there is one. A visitor that
  // has seen enough ends the walk, unless a later node may raise: the walk
  // then goes on, visiting nothing, so that the error surfaces as it would
  // from the collected set.
  bool Walk(std::vector<Dom::XNode>* result, Xpath::CNodeVisitor* visitor);

  CPathParts m_parts;
  bool m_mayRaise;
  bool m_collected = false;
  bool m_computed = false;  // collected and sorted
  int32_t m_walkedCount = -1;  // counted without collecting
  std::vector<Dom::XNode> m_result;
  // The start's node set, evaluated for the first node and walked by the
  // walk that follows, so that the start is evaluated once.
  XInterface<CNodeSet> m_openedStart;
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

// The first node alone needs no collected, sorted set. A path whose start
// may raise takes that road too when its steps raise nothing and the
// start's nodes, once evaluated, cannot raise either: nothing is left to
// surface then.
Dom::XNode CGenericPathNodeSet::GetFirstNode() {
  if (m_computed) return m_result.empty() ? Dom::XNode() : m_result[0];
  if (m_collected) return CCommonNodeSet::GetFirstNode();
  if (m_mayRaise) {
    if (!m_parts.start || m_parts.stepsCheck->MayRaise(m_parts.context.Get())) return CCommonNodeSet::GetFirstNode();
    m_openedStart = m_parts.Open(0, Dom::XNode());
    if (m_openedStart->MayRaise()) return CCommonNodeSet::GetFirstNode();
  }
  Dom::XNode first;
  if (SeekFirstNode(m_parts, m_openedStart.Get(), first)) return first;
  return CCommonNodeSet::GetFirstNode();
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
  CNameMatch lastChildMatch(lastChildTest), lastAttributeMatch(lastAttributeTest);
  struct CIdle final : Xpath::CNodeVisitor {
    bool Visit(const Dom::CNode*) override { return true; }
  } idle;
  // Hands node to the visitor: false when the walk may end there.
  auto visit = [&](const Dom::CNode* node) {
    if (visitor->Visit(node)) return true;
    visitor = &idle;
    return m_mayRaise;
  };
  std::vector<CFrame> stack;
  stack.reserve(size);  // one frame per level at most
  XInterface<CNodeSet> start = m_openedStart ? m_openedStart : m_parts.Open(0, Dom::XNode());
  stack.push_back({0, start->CreateIterator(), true});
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
      else if (!visitor || !visit(node.Get())) return true;
      continue;
    }
    if ((levels[level + 1] & CWalkShape::NeedsChildren) && !node->FirstChild()) continue;
    if ((levels[level + 1] & CWalkShape::NeedsElement) && node->GetNodeType() != Dom::ELEMENT_NODE) continue;
    if (level + 2 == size && lastChildTest) {
      // The last level's children are taken in place, without a node set.
      lastChildMatch.Ready(node.Get());
      CChildWalk<CNameMatch> children(m_parts.context.Get(), Children, lastChildMatch);
      bool found = children.Any(node.Get(), [&](Dom::CNode* child) {
        if (!(levels[level + 1] & CWalkShape::Distinct) && !seen[level + 1].Insert(child)) return false;
        if (result) result->push_back(child);
        else if (!visitor || !visit(child)) return true;
        return false;
      });
      if (found) return true;
      continue;
    }
    if (level + 2 == size && lastAttributeTest) {
      // So are the attributes.
      lastAttributeMatch.Ready(node.Get());
      int32_t count = node->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        Dom::CNode* attribute = node->AttributeAt(i);
        if (!lastAttributeMatch.Match(m_parts.context.Get(), attribute)) continue;
        if (!(levels[level + 1] & CWalkShape::Distinct) && !seen[level + 1].Insert(attribute)) continue;
        if (result) result->push_back(attribute);
        else if (!visitor || !visit(attribute)) return true;
      }
      continue;
    }
    XInterface<CIterator> next = m_parts.Open(level + 1, node)->CreateIterator();
    stack.push_back({level + 1, std::move(next), true});
  }
  return false;
}

} // namespace

XInterface<CNodeSet> CreatePathNodeSet(CPathParts parts, bool mayRaise) {
  if (parts.shape->general) return new CGenericPathNodeSet(std::move(parts), mayRaise);
  return new CChildPathNodeSet(std::move(parts), mayRaise);
}

} // namespace XpathPrivate
