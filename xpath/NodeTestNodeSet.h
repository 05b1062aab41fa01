#pragma once
// The nodes of a node set that pass a node test, produced as the consumer
// iterates.
#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"

namespace XpathPrivate {

// The nodes of source that pass the node test.
Core::XInterface<Xpath::CNodeSet> CreateNodeTestNodeSet(Xpath::CContext* context,
                                                        const Core::XInterface<Xpath::CNodeSet>& source,
                                                        const Core::XInterface<Xpath::CNodeTest>& nodeTest);

// The children of parent that pass the node test, which is not node().
Core::XInterface<Xpath::CNodeSet> CreateChildNodeTestNodeSet(Xpath::CContext* context, const Dom::XNode& parent,
                                                             const Core::XInterface<Xpath::CNodeTest>& nodeTest);

} // namespace XpathPrivate
