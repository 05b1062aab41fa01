#pragma once
// How a predicate is tested: in place, by a node condition, when its shape
// allows, and which index key it gives.
#include <memory>

#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/PlanRecords.h"
#include "xpath/evaluation/NodeCondition.h"

namespace XpathPrivate {

// The condition expr states, or null when it has another shape: functions
// tells which calls are fixed, constants evaluates constant parts once. key,
// when given, receives the index key the expression gives as a whole
// predicate (kind None for none).
std::unique_ptr<CNodeCondition> PlanCondition(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions,
                                              Xpath::CContext* constants, CIndexKey* key = nullptr);

} // namespace XpathPrivate
