#pragma once
// Predicates tested on the context node in place, where the general
// evaluation would build a value for every call, name, literal and path of
// every node tested: a name of the node compared with a string
// (local-name() = 'x', name(.) != $n), a node test on the self axis
// (self::x), a child or attribute step (title, @id), its string value or
// count compared with a literal or a constant number (title = 't5',
// count(*) > 2), its string value compared with an operand fixed for the
// evaluation (@key = $k), string(step), position() or last() compared with a
// constant number, a constant (1 = 1, true()), and not, and, or over these.
#include <memory>

#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

class CNodeCondition {
public:
  virtual ~CNodeCondition() = default;

  // The condition expr states, or null when it has another shape. It
  // refers into expr, which must outlive it. Made by the plan pass:
  // functions tells which calls are fixed, constants evaluates constant
  // parts once. key, when given, receives the index key the expression
  // gives as a whole predicate (kind None for none).
  static std::unique_ptr<CNodeCondition> Of(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions,
                                            Xpath::CContext* constants, CIndexKey* key = nullptr);

  // What the predicate's value converts to as a boolean, with node the
  // context node of context; errors as the general evaluation raises them.
  virtual bool Test(Xpath::CContext* context, const Dom::CNode* node) const = 0;
};

// The text of an index key in this evaluation: false when it cannot be
// read as text that is not empty (or for an attribute value, as text), or
// when reading it raises (the general evaluation then raises it where it
// would).
bool ReadKey(const CIndexKey& key, Xpath::CContext* context, Core::String& text);

} // namespace XpathPrivate
