#pragma once
// What the value of an expression depends on, worked out from its shape:
// the context node list, only the document of the context node, or nothing
// of the context (the host's bindings and functions apart). Operands inside
// predicates that do not depend on the node list are evaluated once per
// evaluation of the enclosing expression and kept in its evaluation cache.
// functions, when given, is the library of the evaluations to come: calls of
// its fixed functions depend on nothing of the node list.
#include <cstdint>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/PlanRecords.h"
#include "xpath/Value.h"

namespace XpathPrivate {

EDependence DependenceOf(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions = nullptr);

// True when expr, at any depth, reads a variable or calls a fixed function
// of functions, which may change between evaluations (or has a part whose
// reads are not known).
bool ReadsVariables(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions = nullptr);

} // namespace XpathPrivate
