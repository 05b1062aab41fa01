#include "xpath/evaluation/EvaluationCache.h"

#include <atomic>
#include <exception>
#include <vector>

#include "xpath/CommonNodeSet.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;

namespace {

std::atomic<uint64_t> s_serials{0};

// A kept node set, walked at most once however many readers the evaluation
// has: the nodes are held as the one walk produces them, and a reader that
// passes the last one held moves the walk on. A walk that raised raises the
// same error to every reader that reaches that place again.
class CWalkedOnceNodeSet final : public CCommonNodeSet {
public:
  explicit CWalkedOnceNodeSet(Xpath::CNodeSet* source)
      : m_source(source), m_documentOrder(source->IsDocumentOrder()), m_reverseOrder(source->IsReverseOrder()),
        m_mayRaise(source->MayRaise()) {}

  bool IsDocumentOrder() override { return m_documentOrder; }
  bool IsReverseOrder() override { return m_reverseOrder; }
  int32_t GetCount() override {
    while (Has(m_nodes.size())) {}
    return int32_t(m_nodes.size());
  }
  Dom::XNode GetFirstNode() override { return Has(0) ? m_nodes[0] : Dom::XNode(); }
  bool MayRaise() override { return !m_complete && m_mayRaise; }
  bool HasNodes() override { return MayRaise() ? GetCount() > 0 : Has(0); }
  bool IsAtHand() override { return true; }
  XInterface<Xpath::CIterator> CreateIterator() override;

  // Whether there is a node at index; walks on as far as it.
  bool Has(size_t index) {
    while (index >= m_nodes.size()) {
      if (m_complete) return false;
      if (m_failure) std::rethrow_exception(m_failure);
      try {
        if (!m_walk) m_walk = m_source->CreateIterator();
        else m_walk->Next();
        Dom::XNode node = m_walk->GetNode();
        if (!node) {
          m_complete = true;
          m_walk = nullptr;
          m_source = nullptr;
          return false;
        }
        m_nodes.push_back(std::move(node));
      } catch (...) {
        m_failure = std::current_exception();
        m_walk = nullptr;
        m_source = nullptr;
        throw;
      }
    }
    return true;
  }
  const Dom::XNode& At(size_t index) const { return m_nodes[index]; }

private:
  XInterface<Xpath::CNodeSet> m_source;
  XInterface<Xpath::CIterator> m_walk;  // stands on the last node held
  std::exception_ptr m_failure;
  std::vector<Dom::XNode> m_nodes;
  bool m_complete = false;
  bool m_documentOrder;
  bool m_reverseOrder;
  bool m_mayRaise;
};

class CWalkedOnceIterator final : public CCommonIterator {
public:
  explicit CWalkedOnceIterator(CWalkedOnceNodeSet* nodeSet) : CCommonIterator(nodeSet) { Step(); }
  void Next() override {
    if (m_position == 0) return;
    ++m_index;
    Step();
  }

private:
  void Step() {
    auto* set = static_cast<CWalkedOnceNodeSet*>(m_nodeSet.Get());
    Advance(set->Has(m_index) ? set->At(m_index) : Dom::XNode());
  }
  size_t m_index = 0;
};

XInterface<Xpath::CIterator> CWalkedOnceNodeSet::CreateIterator() { return new CWalkedOnceIterator(this); }

} // namespace

CEvaluationCache::CEvaluationCache(bool lasting) : m_lasting(lasting), m_serial(++s_serials) {}

XInterface<CValue> CEvaluationCache::GetValue(const Xpath::CExpr* expr, bool perDocument, CContext* context,
                                              bool walkedOnce) {
  Dom::XNode node = context->GetNode();
  Dom::XNode document = node ? node->GetOwnerDocument() : Dom::XNode();
  auto key = std::make_pair(expr, perDocument ? document.Get() : nullptr);
  auto found = m_values.find(key);
  if (found == m_values.end()) {
    // Evaluated outside the cache: the value may hold its context, and the
    // cache must not hold itself. The document stands for the node list, of
    // which the value reads nothing else.
    XInterface<CContext> own = new CContext(context, document, nullptr);
    XInterface<CValue> value = expr->Evaluate(own.Get());
    found = m_values.emplace(key, CKept{const_cast<Xpath::CExpr*>(expr), perDocument ? document : Dom::XNode(), value, nullptr})
                .first;
  }
  CKept& kept = found->second;
  if (!walkedOnce || kept.value->GetType() != CValue::NodeSetType) return kept.value;
  if (!kept.walkedOnce) {
    // Lazy node sets are walked anew by every reader; this one only once.
    Xpath::CNodeSet* nodeSet = kept.value->GetNodeSet();
    kept.walkedOnce = !nodeSet || nodeSet->IsAtHand() ? kept.value
                                                     : new Xpath::CNodeSetValue(new CWalkedOnceNodeSet(nodeSet));
  }
  return kept.walkedOnce;
}

CNodeSetSummary& CEvaluationCache::GetSummary(Xpath::CNodeSet* nodeSet, CNodeSetSummary::EKind kind) {
  std::unique_ptr<CNodeSetSummary>& summary = m_summaries[std::make_pair(nodeSet, int32_t(kind))];
  // A read that raised left the walk in the middle: start again, so that
  // the same node raises again.
  if (!summary || summary->IsBroken()) summary = std::make_unique<CNodeSetSummary>(nodeSet, kind);
  return *summary;
}

XInterface<CContext> CEvaluationCache::Scope(CContext* context, bool needed) {
  if (!needed || context->GetEvaluationCache()) return context;
  return new CContext(context, context->GetIterator(), new CEvaluationCache());
}

} // namespace XpathPrivate
