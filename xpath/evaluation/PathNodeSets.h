#pragma once
// The node sets of location paths: walked as nested iterators where the
// steps keep document order, else collected once and put in document order.
#include "core/Interface.h"
#include "xpath/NodeSet.h"
#include "xpath/evaluation/PathParts.h"

namespace XpathPrivate {

// The path's nodes: nested iterators, or a collecting walk when the shape
// is general.
Core::XInterface<Xpath::CNodeSet> CreatePathNodeSet(CPathParts parts, bool mayRaise);

} // namespace XpathPrivate
