#pragma once
// How a predicate is tested: in place, by a node condition, when its shape
// allows, and which index key it gives.
#include <memory>

#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PlanRecords.h"
#include "xpath/evaluation/NodeCondition.h"

namespace XpathPrivate {

// The condition expr states, or null when it has another shape: functions
// tells which calls are fixed, constants evaluates constant parts once. key,
// when given, receives the index key the expression gives as a whole
// predicate (kind None for none).
std::unique_ptr<CNodeCondition> PlanCondition(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions,
                                              Xpath::CContext* constants, CIndexKey* key = nullptr);

// The key of name = operand, either way round, for a child step by a name
// without prefix and a literal or an operand fixed for the evaluation other
// than a number; kind None for any other comparison.
CIndexKey PlanChildKey(const CBinaryExpr* equality, Xpath::CFunctionLibrary* functions);

} // namespace XpathPrivate
