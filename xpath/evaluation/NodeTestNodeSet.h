#pragma once
// The nodes of a node set that pass a node test, produced as the consumer
// iterates.
#include <cstdint>

#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

// The nodes of source that pass the node test.
Core::XInterface<Xpath::CNodeSet> CreateNodeTestNodeSet(Xpath::CContext* context,
                                                        const Core::XInterface<Xpath::CNodeSet>& source,
                                                        const Core::XInterface<Xpath::CNodeTest>& nodeTest);

// The children, following or preceding siblings (nearest first) of origin
// that pass the node test, walked in place.
Core::XInterface<Xpath::CNodeSet> CreateSiblingNodeTestNodeSet(Xpath::CContext* context, const Dom::XNode& origin,
                                                               ESiblingWalk walk,
                                                               const Core::XInterface<Xpath::CNodeTest>& nodeTest);

} // namespace XpathPrivate
