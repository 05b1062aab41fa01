/*
 * Evaluates a union by merging its operands' node sets in document order. Each operand is
 * evaluated in one shared cache scope. An operand not already in document order is first copied
 * into a node array. The union node set holds the operands, and each iterator it creates walks
 * them all at once, taking the earliest head each time and yielding once any node that several
 * operands share.
 */
#include "xpath/CommonNodeSet.h"
#include "xpath/Context.h"
#include "xpath/NodeArray.h"
#include "xpath/PathExpr.h"
#include "xpath/Value.h"
#include "xpath/evaluation/EvaluationCache.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CNodeSet;

namespace {

class CUnionNodeSet final : public CCommonNodeSet {
public:
  explicit CUnionNodeSet(CContext* context) : m_context(context) {}
  XInterface<Xpath::CIterator> CreateIterator() override;
  bool MayRaise() override {
    for (const XInterface<CNodeSet>& operand : m_operands) {
      if (operand->MayRaise()) return true;
    }
    return false;
  }
  bool HasNodes() override {
    // With a known count, or when an operand may raise, the full count is taken so that no error
    // is skipped; otherwise the first operand holding a node answers.
    if (m_count >= 0 || MayRaise()) return GetCount() > 0;
    for (const XInterface<CNodeSet>& operand : m_operands) {
      if (operand->HasNodes()) return true;
    }
    return false;
  }

  XInterface<CContext> m_context;
  std::vector<XInterface<CNodeSet>> m_operands;
};

class CUnionIterator final : public CCommonIterator {
public:
  explicit CUnionIterator(CUnionNodeSet* nodeSet)
      : CCommonIterator(nodeSet), m_dataSet(nodeSet->m_context->GetDataSet()) {
    m_iterators.reserve(nodeSet->m_operands.size());
    m_heads.reserve(nodeSet->m_operands.size());
    for (const XInterface<CNodeSet>& operand : nodeSet->m_operands) {
      m_iterators.push_back(operand->CreateIterator());
      m_heads.push_back(m_iterators.back()->GetNode());
    }
    // Loads the first node, so a new iterator already stands on the union's first node.
    Next();
  }

  void Next() override {
    // best equal to the size means no operand has a node left. Example: heads A, B, A with A first
    // keep best at 0, and operand 2 moves past its duplicate A.
    size_t best = m_heads.size();
    for (size_t i = 0; i < m_heads.size(); ++i) {
      if (!m_heads[i]) continue;
      if (best == m_heads.size()) {
        best = i;
        continue;
      }
      // Equal handles skip the document-order comparison.
      int32_t c = m_heads[best] == m_heads[i] ? 0 : m_dataSet->CompareDocumentOrder(m_heads[best], m_heads[i]);
      if (c > 0) {
        best = i;
      } else if (c == 0) {
        m_iterators[i]->Next();
        m_heads[i] = m_iterators[i]->GetNode();
      }
    }
    if (best == m_heads.size()) {
      m_node = nullptr;
      m_position = 0;
      return;
    }
    m_node = m_heads[best];
    ++m_position;
    // Only the operand that yielded advances; the others keep their heads for the next call.
    m_iterators[best]->Next();
    m_heads[best] = m_iterators[best]->GetNode();
  }

private:
  Xpath::CDataSet* m_dataSet;
  std::vector<XInterface<Xpath::CIterator>> m_iterators;
  std::vector<Dom::XNode> m_heads;
};

XInterface<Xpath::CIterator> CUnionNodeSet::CreateIterator() { return new CUnionIterator(this); }

// An operand that is not in document order (a host's node set) is put in
// order first, since the union merges ordered sequences. Out of line: a
// chain of globals each a union with the next nests the union's frame.
[[gnu::noinline]] XInterface<CNodeSet> InDocumentOrder(CContext* context, CNodeSet* nodeSet) {
  XInterface<Xpath::CNodeArray> array =
      context->GetXpathImplementation()->GetNodeArrayFactory()->CreateNodeArray(context->GetDataSet());
  for (XInterface<Xpath::CIterator> it = nodeSet->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
    array->Insert(node);
  }
  return new CArrayNodeSet(array.Get());
}

} // namespace

XInterface<Xpath::CValue> CUnionExpr::Evaluate(CContext* outer) const {
  // One cache for the operands, which often share their kept operands.
  XInterface<CContext> scope = CEvaluationCache::Scope(outer, m_keptOperands);
  CContext* context = scope.Get();
  XInterface<CUnionNodeSet> nodeSet = new CUnionNodeSet(context);
  for (size_t i = 0; i < m_operands.size(); ++i) {
    XInterface<Xpath::CValue> value = m_sites[i].Evaluate(m_operands[i].Get(), context);
    CNodeSet* operand = RequireNodeSet(*value);
    if (operand->IsDocumentOrder()) nodeSet->m_operands.emplace_back(operand);
    else nodeSet->m_operands.push_back(InDocumentOrder(context, operand));
  }
  return new Xpath::CNodeSetValue(XInterface<CNodeSet>(nodeSet));
}

} // namespace XpathPrivate
