/*
 * Evaluates an operand either directly or through the context's evaluation cache; Keeps decides
 * which, and Evaluate reports that choice through kept.
 */
#include "xpath/PlanRecords.h"
#include "xpath/evaluation/EvaluationCache.h"

namespace XpathPrivate {

using Core::XInterface;

XInterface<Xpath::CValue> COperandSite::Evaluate(const Xpath::CExpr* operand, Xpath::CContext* context,
                                                 bool& kept, bool walkedOnce) const {
  kept = Keeps(context);
  if (!kept) return operand->Evaluate(context);
  return context->GetEvaluationCache()->GetValue(operand, m_dependence == DocumentDependent, context, walkedOnce);
}

bool COperandSite::Keeps(Xpath::CContext* context) const {
  CEvaluationCache* cache = context->GetEvaluationCache();
  // A cache must exist and the operand must be context-free or document-dependent; one that reads
  // variables is not kept in a lasting cache.
  return cache && (m_dependence == ContextFree || m_dependence == DocumentDependent) &&
         !(m_readsVariables && cache->IsLasting());
}

} // namespace XpathPrivate
