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
#include "xpath/Number.h"
#include "xpath/PlanRecords.h"
#include "xpath/evaluation/ChildWalk.h"

namespace XpathPrivate {

class CNodeCondition {
public:
  virtual ~CNodeCondition() = default;

  // What the predicate's value converts to as a boolean, with node the
  // context node of context; errors as the general evaluation raises them.
  virtual bool Test(Xpath::CContext* context, const Dom::CNode* node) const = 0;
};

// A child, attribute or self step without predicates, walked from the
// node in place, in document order, as its axis gives it.
struct CLocalStep {
  enum EAxis : uint8_t { Child, Attribute, Self };
  const Xpath::CNodeTest* test;
  EAxis axis;
  // A name without prefix: for the child axis, the document's index may
  // find the children by their string value.
  bool plainName = false;

  // True when visit(node) is true for a node of the step; the walk stops there.
  template <class F>
  bool Any(Xpath::CContext* context, const Dom::CNode* node, F visit) const {
    if (axis == Self) return test->Match(context, node) && visit(node);
    if (axis == Attribute) {
      int32_t count = node->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        const Dom::CNode* item = node->AttributeAt(i);
        if (test->Match(context, item) && visit(item)) return true;
      }
      return false;
    }
    return CChildWalk<const Xpath::CNodeTest>(context, Children, *test).Any(node, visit);
  }
};

// The name of the context node a condition compares.
enum class ENodeName : uint8_t { Local, Qualified, NamespaceUri };

// A constant as the plan evaluated it: a whole predicate that is a number
// keeps the node at that position; any other value is true or false. A
// constant whose evaluation failed is Unknown, evaluated at each test so
// that it fails there.
struct CConstantValue {
  enum EState : uint8_t { Unknown, True, False, Position };
  EState state = Unknown;
  Xpath::CNumber number;
};

// The conditions the plan makes of predicates. Each refers into the
// predicate's expression, which must outlive it; its sites come settled.
namespace NodeConditions {
using XCondition = std::unique_ptr<CNodeCondition>;
// local-name() = operand, name(.) != operand and the like.
XCondition Name(ENodeName name, bool equal, bool nameFirst, const Xpath::CExpr* other, const COperandSite& site);
// self::T.
XCondition Self(const Xpath::CNodeTest* test);
XCondition Not(XCondition operand);
XCondition Logical(bool isAnd, XCondition left, XCondition right);
// The step has a node.
XCondition Exists(CLocalStep step);
// string(step) as a boolean.
XCondition FirstString(CLocalStep step);
// The step's nodes compared (op with the step on the left) with a string
// literal, or with a constant number when literal is null.
XCondition StepValue(CLocalStep step, int32_t op, const Xpath::CExpr* literal, Xpath::CNumber number);
// The step's nodes compared with an operand fixed for the evaluation;
// subject is the step's own expression, for the general comparison.
XCondition StepOperand(CLocalStep step, int32_t op, bool stepFirst, const Xpath::CExpr* subject,
                       const Xpath::CExpr* other, const COperandSite& site);
// count(step) compared with a constant number.
XCondition Count(CLocalStep step, int32_t op, Xpath::CNumber number);
// position(), or last() when size, compared with a constant number.
XCondition ContextNumber(bool size, int32_t op, Xpath::CNumber number);
XCondition Constant(const Xpath::CExpr* expr, bool positional, CConstantValue value);
} // namespace NodeConditions

// The text of an index key in this evaluation: false when it cannot be
// read as text that is not empty (or for an attribute value, as text), or
// when reading it raises (the general evaluation then raises it where it
// would).
bool ReadKey(const CIndexKey& key, Xpath::CContext* context, Core::String& text);

// Whether a child of node that a ChildValue key names has the key's text as
// its string value, answered into found from the document's index; false
// when node is not indexed (or the key cannot be read) and the comparison is
// to be made in full.
bool FindChildValue(const CIndexKey& key, Xpath::CContext* context, const Dom::CNode* node, bool& found);

} // namespace XpathPrivate
