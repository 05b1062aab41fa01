#pragma once
// The node list an instruction selects (xsl:apply-templates, xsl:for-each,
// xsl:copy-of). Node sets are lazy: an XPath error may surface only while
// the set yields its nodes, and it is then reported like one raised by the
// evaluation itself, as fatal error 43 at the instruction.
#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/Value.h"
#include "xslt/plan/DirectSelect.h"
#include "xslt/stylesheet/instructions/Sort.h"

namespace XsltPrivate {

class CContext;

// The select value as a node list, sorted by the keys when there are any; a
// value that is not a node set is fatal error 46.
Core::XInterface<Xpath::CIterator> SelectNodes(CContext& context, const Xpath::CExpr* select, const CSortList& sorts);
// The same, read from the tree when direct (the form of select) is given;
// fromTree tells whether the list was, unsorted.
Core::XInterface<Xpath::CIterator> SelectNodes(CContext& context, const Xpath::CExpr* select, const CSortList& sorts,
                                               const CDirectSelect* direct, bool* fromTree = nullptr);
// The context over a selected list, a child of the instruction's context.
// A list read from the tree and not sorted holds no context of the run: its
// context, with those made under it for its nodes, is kept in the
// instruction's context for the instruction's next run. Any other list gets
// a new one, as its node set may hold the instruction's context, which
// would then hold itself.
Core::XInterface<CContext> ListContext(CContext& context, Xpath::CIterator* nodes, bool fromTree);
// A new iterator over the node set.
Core::XInterface<Xpath::CIterator> IterateNodes(CContext& context, Xpath::CNodeSet& nodes);
// Advances the iterator and answers its new node (null at the end).
Dom::XNode NextNode(CContext& context, Xpath::CIterator& iterator);

// The iterator to use for the selected nodes: the given one without sorts,
// else one over the nodes sorted by the keys.
Core::XInterface<Xpath::CIterator> SortNodes(const CSortList& sorts, CContext& context,
                                             const Core::XInterface<Xpath::CIterator>& iterator);

} // namespace XsltPrivate
