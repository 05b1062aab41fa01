#pragma once
// The plan pass: run once on a compiled expression, before any evaluation,
// it writes into each part what every evaluation takes as settled: whether
// an operand is kept for the whole evaluation, the node condition of each
// predicate, each step's access, effective predicates and key, the levels
// that raise no error, and each path's walk. The parser runs it, with the
// function library the host gave it when the host knows at compile time
// which of its calls are fixed; a tree built by hand is planned here before
// it is evaluated.
#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"

namespace Xpath {
class CStepExpr;
} // namespace Xpath

namespace XpathPrivate {

// functions: asked only which calls without arguments are fixed; null when
// none is known to be. Never held.
void PlanExpr(Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions = nullptr);
// A step and its predicates, where the step stands alone (a pattern's).
void PlanStep(Xpath::CStepExpr* step, Xpath::CFunctionLibrary* functions = nullptr);

} // namespace XpathPrivate
