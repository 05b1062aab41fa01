#pragma once
// A chain of predicates over a node set: each predicate sees the positions
// among the nodes the previous one kept.
#include <cstddef>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/PathExpr.h"

namespace XpathPrivate {

// The nodes of source kept by the predicates in order; owner keeps the
// predicate list alive. Each predicate sees positions among the nodes the
// previous one kept. Long chains are filtered in one loop, not one nested
// iterator per predicate. mayRaise false promises that neither the source
// nor the predicates raise; errorFreeLevels is the number of leading
// predicates known to raise nothing.
Core::XInterface<Xpath::CNodeSet> CreatePredicateNodeSet(Xpath::CContext* context,
                                                         const Core::XInterface<Xpath::CNodeSet>& source,
                                                         const Core::CInterface* owner,
                                                         const Xpath::CPredicateList& predicates,
                                                         bool mayRaise = true, size_t errorFreeLevels = 0);

} // namespace XpathPrivate
