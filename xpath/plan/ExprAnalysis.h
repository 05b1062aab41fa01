#pragma once
// What is known of an expression from its shape alone, before it is
// evaluated: whether its value depends on the context position or size,
// which positions a predicate of it can keep, and under which conditions of
// the context evaluating it raises no error.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/Number.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

// True when a predicate of expr keeps the same nodes whatever the context
// position and size: its value is never a number and never depends on them.
bool IsPositionFreeTest(const Xpath::CExpr* expr);

// True when evaluating expr, and walking the nodes of its value, raise no
// error once the conditions added hold. Functions outside the core library
// may fail; so may a value that is not a node set where one is required.
bool IsErrorFree(const Xpath::CExpr* expr, CRaiseConditions& conditions);

// The value of expr when it is a number known without a context: number
// literals under unary minus and arithmetic, a few levels deep.
bool IsConstantNumber(const Xpath::CExpr* expr, Xpath::CNumber& out, int depth = 0);

// True when expr is made of literals, numbers, operators and the core
// functions that read nothing of the context: its value never changes.
bool IsConstantExpr(const Xpath::CExpr* expr, int depth = 0);

// The greatest position a predicate of expr keeps, or -1 when that is not
// known without evaluating it.
int32_t LastKeptPosition(const Xpath::CExpr* expr);

} // namespace XpathPrivate
