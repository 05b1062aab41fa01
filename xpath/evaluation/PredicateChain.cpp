#include "xpath/evaluation/PredicateChain.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/PathExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xpath/evaluation/NodeCondition.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CNodeSet;

namespace {

// What every level of one predicate chain shares: the source, the
// predicates and the count of the nodes that reach each level (level 0 is
// the source, level k the nodes kept by the first k predicates).
class CPredicateChain final : public Core::CInterface {
public:
  CPredicateChain(CContext* context, const XInterface<CNodeSet>& source, const Core::CInterface* owner,
                  const Xpath::CPredicateList& predicates, bool mayRaise, size_t errorFreeLevels)
      : m_mayRaise(mayRaise),
        m_context(context),
        m_source(source),
        m_owner(const_cast<Core::CInterface*>(owner)),
        m_predicates(predicates),
        m_counts(predicates.size() + 1, -1) {
    // A predicate that keeps positions up to a known last one ends the walk
    // once the nodes reaching it pass that position, provided the
    // predicates before it raise nothing on the nodes left unvisited.
    // Predicates of known positions raise nothing themselves.
    while (m_stopLimit < predicates.size() &&
           (m_stopLimit < errorFreeLevels || predicates[m_stopLimit]->GetLastPosition() >= 0)) {
      if (m_firstStop < 0 && predicates[m_stopLimit]->GetLastPosition() >= 0) {
        m_firstStop = static_cast<int32_t>(m_stopLimit);
      }
      ++m_stopLimit;
    }
  }

  int32_t GetCount(size_t level);
  bool SourceMayRaise() {
    if (m_sourceMayRaise < 0) m_sourceMayRaise = m_mayRaise && m_source->MayRaise() ? 1 : 0;
    return m_sourceMayRaise == 1;
  }

  bool m_mayRaise;
  int8_t m_sourceMayRaise = -1;
  // The levels below m_stopLimit whose predicate keeps positions up to a
  // known last one come after predicates that raise nothing: once the nodes
  // reaching one of them pass its last position, the rest of the source
  // cannot pass it. m_firstStop is the first of them, -1 for none.
  size_t m_stopLimit = 0;
  int32_t m_firstStop = -1;
  XInterface<CContext> m_context;
  // The nodes of level m_keptLevel, while counting levels.
  std::vector<Dom::XNode> m_kept;
  int32_t m_keptLevel = -1;
  XInterface<CNodeSet> m_source;
  XInterface<Core::CInterface> m_owner;
  const Xpath::CPredicateList& m_predicates;
  std::vector<int32_t> m_counts;
};

class CPredicateNodeSet final : public CCommonNodeSet {
public:
  CPredicateNodeSet(CPredicateChain* chain, size_t level) : m_chain(chain), m_level(level) {}

  bool IsDocumentOrder() override { return m_chain->m_source->IsDocumentOrder(); }
  bool IsReverseOrder() override { return m_chain->m_source->IsReverseOrder(); }
  int32_t GetCount() override { return m_chain->GetCount(m_level); }
  bool MayRaise() override { return m_chain->m_mayRaise; }
  bool HasNodes() override {
    if (m_chain->m_counts[m_level] >= 0 || MayRaise()) return GetCount() > 0;
    return static_cast<bool>(GetFirstNode());
  }
  XInterface<Xpath::CIterator> CreateIterator() override;

  XInterface<CPredicateChain> m_chain;
  size_t m_level;
};

// The current node list one predicate of a chain sees: the node under test,
// its position among the nodes that reached this predicate, and those
// nodes as its node set.
class CLevelIterator final : public Xpath::CIterator {
public:
  CLevelIterator(CPredicateChain* chain, size_t level) : m_chain(chain), m_level(level) {}

  CNodeSet* GetNodeSet() override {
    if (!m_nodeSet) m_nodeSet = new CPredicateNodeSet(m_chain.Get(), m_level);
    return m_nodeSet.Get();
  }
  Dom::XNode GetNode() override { return m_node; }
  int32_t GetPosition() override { return m_node ? m_position : 0; }
  void Next() override {}

  XInterface<CPredicateChain> m_chain;
  size_t m_level;
  XInterface<CNodeSet> m_nodeSet;
  Dom::XNode m_node;
  int32_t m_position = 0;
};

class CPredicateIterator final : public CCommonIterator {
public:
  explicit CPredicateIterator(CPredicateNodeSet* nodeSet) : CCommonIterator(nodeSet), m_chain(nodeSet->m_chain.Get()) {
    size_t levels = nodeSet->m_level;
    m_stops = std::min(m_chain->m_stopLimit, levels);
    for (size_t level = 0; level < m_stops; ++level) {
      // No node can pass: the source need not be walked at all.
      if (m_chain->m_predicates[level]->GetLastPosition() == 0 && !m_chain->SourceMayRaise()) return;
    }
    m_source = m_chain->m_source->CreateIterator();
    m_common = m_source->AsCommon();
    // The first predicate sees the source iterator itself.
    m_firstContext = new CContext(m_chain->m_context.Get(), m_source.Get());
    m_levelCount = levels;
    if (levels > 1) m_later.reserve(levels - 1);
    for (size_t level = 1; level < levels; ++level) {
      XInterface<CLevelIterator> view = new CLevelIterator(m_chain, level);
      XInterface<CContext> context = new CContext(m_chain->m_context.Get(), view.Get());
      m_later.push_back({std::move(view), std::move(context)});
    }
    Seek();
    m_position = m_node ? 1 : 0;
  }

  void Next() override {
    if (!m_node) return;
    if (Done()) {
      m_node = nullptr;
      m_position = 0;
      return;
    }
    m_source->Next();
    Seek();
    m_position = m_node ? m_position + 1 : 0;
  }

private:
  // True when no later source node can pass a bounded predicate, because
  // the nodes that reached it already fill its positions, and walking on
  // could raise no error. Positions of one level only grow, and a node
  // skipped here would meet only predicates that raise nothing before that
  // level.
  bool Done() {
    for (size_t level = 0; level < m_stops; ++level) {
      int32_t last = m_chain->m_predicates[level]->GetLastPosition();
      if (last < 0) continue;
      int32_t reached = level == 0 ? m_source->GetPosition() : m_later[level - 1].view->m_position;
      if (reached >= last) return !m_chain->SourceMayRaise();
    }
    return false;
  }

  void Seek() {
    const Xpath::CPredicateList& predicates = m_chain->m_predicates;
    size_t levels = m_levelCount;
    for (;;) {
      // Our own sources are read in place, without a handle per node.
      Dom::XNode held;
      Dom::CNode* node = m_common ? m_common->CurrentNode().Get() : (held = m_source->GetNode()).Get();
      if (!node) {
        m_node = nullptr;
        return;
      }
      size_t level = 0;
      for (; level < levels; ++level) {
        CContext* context = m_firstContext.Get();
        if (level > 0) {
          CLevel& later = m_later[level - 1];
          later.view->m_node = node;
          ++later.view->m_position;
          context = later.context.Get();
        }
        if (!predicates[level]->Test(context, node)) break;
      }
      if (level == levels) {
        m_node = node;
        return;
      }
      if (Done()) {
        m_node = nullptr;
        return;
      }
      m_source->Next();
    }
  }

  // A level after the first: the view of its current node list and the
  // context its predicate sees.
  struct CLevel {
    XInterface<CLevelIterator> view;
    XInterface<CContext> context;
  };

  CPredicateChain* m_chain;
  size_t m_stops;  // the levels that may stop this iterator's walk
  size_t m_levelCount = 0;  // 0 when the source is not walked at all
  XInterface<Xpath::CIterator> m_source;
  CCommonIterator* m_common = nullptr;  // m_source when it is one of ours
  XInterface<CContext> m_firstContext;
  std::vector<CLevel> m_later;
};

XInterface<Xpath::CIterator> CPredicateNodeSet::CreateIterator() { return new CPredicateIterator(this); }

int32_t CPredicateChain::GetCount(size_t level) {
  if (m_counts[level] >= 0) return m_counts[level];
  // The source counts itself, often without a walk.
  if (level == 0) return m_counts[0] = m_source->GetCount();
  if (m_firstStop >= 0 && static_cast<size_t>(m_firstStop) < level) {
    // Known positions: walking the level stops where they run out.
    int32_t n = 0;
    XInterface<CNodeSet> nodeSet = new CPredicateNodeSet(this, level);
    for (XInterface<Xpath::CIterator> it = nodeSet->CreateIterator(); it->GetNode(); it->Next()) ++n;
    m_counts[level] = n;
    return n;
  }
  // Level by level from the deepest level kept so far, so that a chain of
  // predicates that all ask for their context size costs one pass per level
  // instead of one pass per level and per predicate before it.
  if (m_keptLevel < 0 || static_cast<size_t>(m_keptLevel) > level) {
    m_kept.clear();
    for (XInterface<Xpath::CIterator> it = m_source->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
      m_kept.push_back(std::move(node));
    }
    m_keptLevel = 0;
  }
  while (static_cast<size_t>(m_keptLevel) < level) {
    size_t i = static_cast<size_t>(m_keptLevel);
    m_counts[i] = static_cast<int32_t>(m_kept.size());
    XInterface<CLevelIterator> view = new CLevelIterator(this, i);
    XInterface<CContext> context = new CContext(m_context.Get(), view.Get());
    std::vector<Dom::XNode> kept;
    for (Dom::XNode& node : m_kept) {
      view->m_node = node;
      ++view->m_position;
      if (m_predicates[i]->Test(context.Get(), node.Get())) kept.push_back(std::move(node));
    }
    view->m_node = nullptr;
    m_kept = std::move(kept);
    m_keptLevel = static_cast<int32_t>(i + 1);
  }
  m_counts[level] = static_cast<int32_t>(m_kept.size());
  return m_counts[level];
}

} // namespace

XInterface<CNodeSet> CreatePredicateNodeSet(CContext* context, const XInterface<CNodeSet>& source,
                                            const Core::CInterface* owner, const Xpath::CPredicateList& predicates,
                                            bool mayRaise, size_t errorFreeLevels) {
  if (predicates.empty()) return source;
  XInterface<CPredicateChain> chain =
      new CPredicateChain(context, source, owner, predicates, mayRaise, errorFreeLevels);
  return new CPredicateNodeSet(chain.Get(), predicates.size());
}

XInterface<Xpath::CValue> CFilterExpr::Evaluate(CContext* outer) const {
  if (m_predicates.empty()) return m_primary->Evaluate(outer);
  XInterface<CContext> scope = CEvaluationCache::Scope(outer, m_keptOperands);
  CContext* context = scope.Get();
  XInterface<Xpath::CValue> value = m_primary->Evaluate(context);
  XInterface<CNodeSet> source = RequireNodeSet(*value);
  bool predicatesMayRaise = m_raiseCheck.MayRaise(context);
  bool mayRaise = source->MayRaise() || predicatesMayRaise;
  return new Xpath::CNodeSetValue(CreatePredicateNodeSet(context, source, this, m_predicates, mayRaise,
                                                         predicatesMayRaise ? 0 : m_predicates.size()));
}

} // namespace XpathPrivate

namespace Xpath {

using Core::XInterface;

CPredicate::CPredicate(const XInterface<CExpr>& expr)
    : m_expr(expr) {}

CPredicate::~CPredicate() { XpathPrivate::ReleaseExpr(m_expr); }

bool CPredicate::Test(CContext* context, const Dom::CNode* node) const {
  if (m_condition) return m_condition->Test(context, node);
  return Test(context);
}

bool CPredicate::Test(CContext* context) const {
  if (m_condition) return m_condition->Test(context, context->GetNode().Get());
  XInterface<Xpath::CValue> value = m_site.Evaluate(m_expr.Get(), context);
  if (value->GetType() == Xpath::CValue::NumberType) return value->GetNumber() == CNumber(context->GetPosition());
  return CValueConverter(context).ToBoolean(*value);
}

} // namespace Xpath
