#pragma once
// What a host may ask of a compiled expression's shape, answered from the
// kind tags of its parts: a host reads the tree through these questions and
// never through the engine's own classes. Of an expression the engine did
// not make (a host's) nothing is known: it is no step, union, call or
// literal, and it may read variables.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/Number.h"
#include "xpath/PathExpr.h"

namespace Xpath {

// One step without predicates, written alone as a relative path ("name",
// "@a", "text()", ".", "child::*") or built as a step; null for any other
// expression. Its axis and node test are the step's.
const CStepExpr* PlainStep(const CExpr* expr);

// "." or self::node(): the context node, as a plain step.
bool IsContextNode(const CExpr* expr);

// The operands of a union, in the order written; null when expr is not one.
const std::vector<Core::XInterface<CExpr>>* UnionOperands(const CExpr* expr);

// The name of the core function expr calls with no argument or with the
// context node as its one argument ("name()", "string(.)"); empty when
// expr is no such call.
Core::StringView CoreCallOnContextNode(const CExpr* expr);

// True with the value when expr is a number literal ("2", not "-2" or
// "1 + 1").
bool IsNumberLiteral(const CExpr* expr, CNumber& value);

// True when a predicate of expr keeps the same nodes whatever the context
// position and size: its value is never a number and never depends on them.
bool IsPositionFreeTest(const CExpr* expr);

// True when expr, at any depth, reads a variable or has a part whose reads
// are not known (a host's expression); a call of a function outside the
// core library is not counted.
bool ReadsVariables(const CExpr* expr);

// True when the step reaches its nodes through an index of the document
// where one is at hand (the children or elements of one name, or of one
// attribute value) rather than by walking its axis.
bool ReadsFromIndex(const CStepExpr* step);

// The prefix a name test ("p:name") or a namespace test ("p:*") must
// resolve; null for an unprefixed name and for every other test.
const Core::String* NodeTestPrefix(const CNodeTest* test);

// One of the engine's name tests without a prefix: what it passes is the
// same in every context.
bool IsUnprefixedName(const CNodeTest* test);

// Of an expression's text, read token by token without a tree, so that
// text that does not parse may be asked too; the tokens before the first
// that does not scan are read.
// Whether the text writes a variable reference.
bool WritesVariableReference(Core::StringView text);
// Whether the text writes a call of the function of that name, written as
// given (a prefix included).
bool WritesCallOf(Core::StringView text, Core::StringView name);

} // namespace Xpath
