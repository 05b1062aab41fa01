#pragma once
// The plan pass: run once on a compiled expression, before any evaluation,
// it writes into each part what every evaluation takes as settled: whether
// an operand is kept for the whole evaluation, the node condition of each
// predicate, each step's access, effective predicates and key, the levels
// that raise no error, and each path's walk. The parser runs it with no
// function library; a host that knows its library's fixed calls at compile
// time runs it again with that library before the expression is used.
#include <vector>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/PlanRecords.h"

namespace Xpath {
class CPathExpr;
class CStepExpr;
} // namespace Xpath

namespace XpathPrivate {

// functions: asked only which calls without arguments are fixed; null when
// none is known to be. Never held.
void PlanExpr(Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions = nullptr);
// A step and its predicates, where the step stands alone (a pattern's).
void PlanStep(Xpath::CStepExpr* step, Xpath::CFunctionLibrary* functions = nullptr);

// The walk of a path over the given steps (its written ones or its plan).
// exact: only by the shapes that guarantee document order from any start.
CWalkShape PathShape(const Xpath::CPathExpr& path, const std::vector<Core::XInterface<Xpath::CStepExpr>>& steps,
                     bool exact);

} // namespace XpathPrivate
