#include "xpath/evaluation/PathFirstNode.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xpath/Axis.h"
#include "xpath/PathExpr.h"
#include "xpath/evaluation/ChildWalk.h"
#include "xpath/evaluation/DocumentIndex.h"

namespace XpathPrivate {

namespace {

using Core::XInterface;

// node is ancestor itself, one of its attributes or a node below it.
bool Within(const Dom::CNode* node, const Dom::CNode* ancestor) {
  for (; node; node = node->Parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

class CFirstSeeker {
public:
  explicit CFirstSeeker(const CPathParts& parts)
      : m_parts(parts), m_context(parts.context.Get()), m_levels(parts.shape->levels), m_size(parts.Size()) {}

  // The first node of the levels from level on, the step of level taken
  // from node.
  Dom::XNode From(size_t level, const Dom::XNode& node) {
    if (level == m_size) return node;
    if (!node || !FirstVisit(level, node)) return Dom::XNode();
    const Xpath::CStepExpr* step = StepAt(level);
    uint8_t flags = m_levels[level];
    int32_t axis = step->GetAxisCode();
    const Xpath::CNodeTest* test = step->GetNodeTest().Get();
    if (flags & CWalkShape::Nearest) {
      ESiblingWalk walk = axis == Xpath::CAxis::FollowingSibling ? FollowingSiblings : PrecedingSiblings;
      Dom::CNode* nearest = CChildWalk<const Xpath::CNodeTest>(m_context, walk, *test).First(node.Get());
      return nearest ? From(level + 1, Dom::XNode(nearest)) : Dom::XNode();
    }
    if (flags & CWalkShape::InPlace) {
      const Xpath::CPredicateList& predicates = step->GetPredicates();
      auto kept = [&](const Dom::CNode* candidate) {
        if (!test->Match(m_context, candidate)) return false;
        for (const XInterface<Xpath::CPredicate>& predicate : predicates) {
          if (!predicate->Test(m_context, candidate)) return false;
        }
        return true;
      };
      bool down = level + 1 == m_size || (m_levels[level + 1] & CWalkShape::Forward);
      // Candidates side by side, in document order: a later one leads
      // before the best only when the best lies outside the earlier ones.
      auto seek = [&](Dom::CNode* candidate, auto next) {
        Dom::XNode best;
        for (; candidate; candidate = next(candidate)) {
          // Past the best: nothing of this one or later ones comes before it.
          if (best && down && Before(best, Dom::XNode(candidate))) break;
          if (!kept(candidate)) continue;
          Dom::XNode found = From(level + 1, Dom::XNode(candidate));
          if (m_declined) return Dom::XNode();
          if (found && (!best || Before(found, best))) {
            best = std::move(found);
            if (down && Within(best.Get(), candidate)) break;
          }
        }
        return best;
      };
      switch (axis) {
      case Xpath::CAxis::Attribute: {
        int32_t count = node->AttributeCount();
        int32_t i = 0;
        auto attribute = [&](int32_t at) -> Dom::CNode* { return at < count ? node->AttributeAt(at) : nullptr; };
        return seek(attribute(0), [&](Dom::CNode*) { return attribute(++i); });
      }
      case Xpath::CAxis::Child:
        // A parent the index may answer for is left to the step's own road.
        if (step->GetPlan().access != CStepPlan::Walk && MayIndexChildren(node.Get())) break;
        return seek(node->FirstChild(), [](Dom::CNode* n) { return n->NextSibling(); });
      case Xpath::CAxis::Self: return kept(node.Get()) ? From(level + 1, node) : Dom::XNode();
      case Xpath::CAxis::FollowingSibling:
        return seek(node->NextSibling(), [](Dom::CNode* n) { return n->NextSibling(); });
      default: break;
      }
    }
    XInterface<Xpath::CNodeSet> nodes = m_parts.Open(level, node);
    return FromSet(level, nodes.Get());
  }

  // The first node of the levels after level, the nodes of level being
  // those of nodes.
  Dom::XNode FromSet(size_t level, Xpath::CNodeSet* nodes) {
    bool forward = level + 1 == m_size || (m_levels[level + 1] & CWalkShape::Forward);
    Dom::XNode best;
    // False once the rest of the level cannot lead before the best.
    auto offer = [&](const Dom::XNode& node) {
      if (best && forward && Before(best, node)) return false;
      Dom::XNode found = From(level + 1, node);
      if (m_declined) return false;
      if (found && (!best || Before(found, best))) best = std::move(found);
      return true;
    };
    if (nodes->IsDocumentOrder()) {
      for (XInterface<Xpath::CIterator> it = nodes->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
        if (!offer(node)) break;
      }
    } else if (nodes->IsReverseOrder()) {
      std::vector<Dom::XNode> reversed;
      for (XInterface<Xpath::CIterator> it = nodes->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
        reversed.push_back(std::move(node));
      }
      for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        if (!offer(*it)) break;
      }
    } else {
      m_declined = true;
    }
    return m_declined ? Dom::XNode() : best;
  }

  bool Declined() const { return m_declined; }

private:
  // Paths that cross (following siblings of siblings, descendants of
  // descendants) reach one node at one level along many ways. What it leads
  // to was weighed when it was first reached, so it is followed once: the
  // seek then costs what a walk of the whole path costs, not the number of
  // ways through it. A short seek remembers nothing.
  bool FirstVisit(size_t level, const Dom::XNode& node) {
    if (++m_visits <= kUnrememberedVisits) return true;
    if (!m_seen.insert({level, node.Get()}).second) return false;
    m_held.push_back(node);  // its address names it only while it lives
    return true;
  }
  struct CSeenHash {
    size_t operator()(const std::pair<size_t, const Dom::CNode*>& key) const {
      return std::hash<const Dom::CNode*>()(key.second) * 31 + key.first;
    }
  };
  static constexpr int64_t kUnrememberedVisits = 64;

  const Xpath::CStepExpr* StepAt(size_t level) const {
    return (*m_parts.steps)[m_parts.start ? level - 1 : level].Get();
  }
  bool Before(const Dom::XNode& a, const Dom::XNode& b) const {
    return m_parts.context->GetDataSet()->CompareDocumentOrder(a, b) < 0;
  }

  const CPathParts& m_parts;
  Xpath::CContext* m_context;
  const std::vector<uint8_t>& m_levels;
  size_t m_size;
  bool m_declined = false;
  int64_t m_visits = 0;
  std::unordered_set<std::pair<size_t, const Dom::CNode*>, CSeenHash> m_seen;
  std::vector<Dom::XNode> m_held;
};

} // namespace

bool SeekFirstNode(const CPathParts& parts, Xpath::CNodeSet* start, Dom::XNode& first) {
  CFirstSeeker seeker(parts);
  Dom::XNode found;
  if (parts.start) {
    XInterface<Xpath::CNodeSet> opened = start ? XInterface<Xpath::CNodeSet>(start) : parts.Open(0, Dom::XNode());
    found = seeker.FromSet(0, opened.Get());
  } else {
    found = seeker.From(0, parts.context->GetNode());
  }
  if (seeker.Declined()) return false;
  first = std::move(found);
  return true;
}

} // namespace XpathPrivate
