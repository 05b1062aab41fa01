#pragma once
// The first node of a path in document order, sought without collecting the
// path's nodes: what a string value, an attribute value template or a [1]
// asks for. Each level's nodes are taken in document order and followed
// down depth first; once a node of a level lies past the best node found,
// and every later step only goes forward from where it starts, no later
// node of that level can lead before it, and the search stops. Children,
// attributes and following siblings whose predicates test each node alone
// are read in place, and a sibling step kept to its nearest node stops
// there; other steps open their node sets.
#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/NodeSet.h"
#include "xpath/evaluation/PathParts.h"

namespace XpathPrivate {

// The first node of the path of parts, for a path none of whose parts
// raises once its start is evaluated. start: the start's node set when the
// caller evaluated it already, else null. False, with first untouched,
// when a level's nodes come in no known order: the caller walks the path.
bool SeekFirstNode(const CPathParts& parts, Xpath::CNodeSet* start, Dom::XNode& first);

} // namespace XpathPrivate
