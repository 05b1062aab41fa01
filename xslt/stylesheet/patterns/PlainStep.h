#pragma once
// Steps that can be read from the tree alone: one step without predicates,
// of an expression or of a pattern alternative, and node tests that answer
// without an evaluation context.
#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/PathExpr.h"

namespace XsltPrivate {

class CLocationPathPattern;

// The one step of a relative path, or a step on its own, without
// predicates; null for any other expression.
const Xpath::CStepExpr* PlainStep(const Xpath::CExpr* expr);
// The one step of an alternative that may start anywhere, without
// predicates; null for any other alternative.
const Xpath::CStepExpr* PlainStep(const CLocationPathPattern& alternative);
// Whether the test answers without a context: it has no prefix left to
// resolve.
bool NeedsNoContext(const Xpath::CNodeTest* test);

} // namespace XsltPrivate
