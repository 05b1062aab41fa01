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

namespace XpathPrivate {

class CNodeCondition {
public:
  virtual ~CNodeCondition() = default;

  // The condition expr states, or null when it has another shape. It
  // refers into expr, which must outlive it.
  static std::unique_ptr<CNodeCondition> Of(const Xpath::CExpr* expr);

  // What the predicate's value converts to as a boolean, with node the
  // context node of context; errors as the general evaluation raises them.
  virtual bool Test(Xpath::CContext* context, const Dom::CNode* node) const = 0;

  // Whether AttributeKey, or NameKey, can ever answer true, known from the
  // shape alone.
  virtual bool MayGiveAttributeKey() const { return false; }
  virtual bool MayGiveNameKey() const { return false; }
  // For @name = operand (name without a prefix) whose operand is text in
  // this evaluation: true, with the attribute's test and that text, so that
  // a step may look its nodes up by value. False for any other shape, value
  // or an operand that raises (the general evaluation then raises it where
  // it would).
  virtual bool AttributeKey(Xpath::CContext* /*context*/, const Xpath::CNodeTest*& /*test*/,
                            Core::String& /*text*/) const {
    return false;
  }
  // For local-name() = operand whose operand is the same for every node and
  // is a string that is not empty in this evaluation: true with that string,
  // the local name of every element the predicate keeps.
  virtual bool NameKey(Xpath::CContext* /*context*/, Core::String& /*text*/) const { return false; }
};

} // namespace XpathPrivate
