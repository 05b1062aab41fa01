#include "xpath/PlanRecords.h"
#include "xpath/evaluation/EvaluationCache.h"

namespace XpathPrivate {

using Core::XInterface;

XInterface<Xpath::CValue> COperandSite::Evaluate(const Xpath::CExpr* operand, Xpath::CContext* context,
                                                 bool& kept, bool walkedOnce) const {
  kept = false;
  CEvaluationCache* cache = context->GetEvaluationCache();
  if (!cache || (m_dependence != ContextFree && m_dependence != DocumentDependent) || (m_readsVariables && cache->IsLasting())) return operand->Evaluate(context);
  kept = true;
  return cache->GetValue(operand, m_dependence == DocumentDependent, context, walkedOnce);
}

} // namespace XpathPrivate
