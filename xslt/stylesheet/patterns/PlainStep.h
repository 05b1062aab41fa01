#pragma once
// Steps that can be read from the tree alone: one step without predicates
// of a pattern alternative (Xpath::PlainStep gives an expression's), and
// node tests that answer without an evaluation context.
#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/PathExpr.h"

namespace XsltPrivate {

class CLocationPathPattern;

// The one step of an alternative that may start anywhere, without
// predicates; null for any other alternative.
const Xpath::CStepExpr* PlainStep(const CLocationPathPattern& alternative);
// Whether the test answers without a context: it has no prefix left to
// resolve.
bool NeedsNoContext(const Xpath::CNodeTest* test);

} // namespace XsltPrivate
