#pragma once
// What the plan pass writes into a compiled expression, once, before any
// evaluation: the records the model holds and the evaluation reads. The
// pass that fills them is in plan/; the evaluation that reads them in
// evaluation/.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/Value.h"

namespace Xpath {
class CPredicate;
}

namespace XpathPrivate {

// What the value of an expression depends on: the context node list, only
// the document of the context node, or nothing of the context (the host's
// bindings and functions apart).
enum EDependence : int8_t {
  Constant,           // literals and arithmetic over them: not worth keeping
  ContextFree,        // variables, and core functions and paths over them
  DocumentDependent,  // absolute paths: the document of the context node
  ContextDependent,   // relative paths, position(), last(), other functions
};

// One place where an expression evaluates a sub-expression, and whether
// the sub-expression's value is kept in the evaluation cache there: settled
// by the plan pass; until then nothing is kept.
class COperandSite {
public:
  // A kept node set comes walked once for all its readers. Without a cache,
  // as most evaluations are, nothing is kept.
  Core::XInterface<Xpath::CValue> Evaluate(const Xpath::CExpr* operand, Xpath::CContext* context) const {
    if (!context->GetEvaluationCache()) return operand->Evaluate(context);
    bool kept;
    return Evaluate(operand, context, kept, true);
  }
  // kept tells whether the value came from the cache, so that it is the same
  // value for every evaluation in this one; a comparison reads a kept node
  // set through the summaries kept with it, and takes it as evaluated.
  Core::XInterface<Xpath::CValue> Evaluate(const Xpath::CExpr* operand, Xpath::CContext* context, bool& kept,
                                           bool walkedOnce = false) const;
  // Whether the value is kept in this evaluation's cache.
  bool Keeps(Xpath::CContext* context) const;

  void Settle(EDependence dependence, bool readsVariables) {
    m_dependence = dependence;
    m_readsVariables = readsVariables;
  }
  EDependence GetDependence() const { return m_dependence; }

private:
  EDependence m_dependence = ContextDependent;
  bool m_readsVariables = true;
};

// What an expression that raises no error of its own still needs from the
// context: its prefixes declared, its variables bound to values of the
// four XPath types, a node set where one is required, and no node set that
// may raise itself, and the functions it calls without arguments outside
// the core library fixed functions of the host, of node sets where one is
// required.
class CRaiseConditions {
public:
  void AddPrefix(const Core::String& prefix);
  void AddVariable(const Core::String& prefix, const Core::String& localName, bool nodeSet);
  void AddFixedFunction(const Core::String& localName, bool nodeSet);
  bool Hold(Xpath::CContext* context) const;

private:
  // A variable or a function.
  struct CName {
    Core::String prefix;
    Core::String localName;
    bool nodeSet;
  };
  static void Add(std::vector<CName>& names, const Core::String& prefix, const Core::String& localName, bool nodeSet);
  std::vector<Core::String> m_prefixes;
  std::vector<CName> m_variables;
  std::vector<CName> m_functions;
};

// How many leading predicates of a list raise no error: settled by the plan
// pass, and their conditions checked at each evaluation. Worked out only
// for lists where a predicate of known positions follows one of unknown
// positions, where knowing it lets a walk stop early.
class CLeadingRaiseCheck {
public:
  size_t Count(Xpath::CContext* context) const {
    return m_count == 0 || !m_conditions.Hold(context) ? 0 : m_count;
  }
  void Settle(const std::vector<Core::XInterface<Xpath::CPredicate>>& predicates);

private:
  size_t m_count = 0;
  CRaiseConditions m_conditions;
};

// Whether walking the nodes of an expression's value may raise an error:
// settled by the plan pass (until then it may), and its conditions checked
// at each evaluation.
class CRaiseCheck {
public:
  bool MayRaise(Xpath::CContext* context) const { return !m_errorFree || !m_conditions.Hold(context); }
  // errorFree: the expression is free of errors when the conditions hold.
  void Settle(bool errorFree, CRaiseConditions conditions) {
    m_errorFree = errorFree;
    m_conditions = std::move(conditions);
  }

private:
  bool m_errorFree = false;
  CRaiseConditions m_conditions;
};

// How a path's nodes are produced from one list of steps, read from the
// steps alone: collected and sorted (general) or walked as nested
// iterators, and for a collecting walk, per level (the start, when there is
// one, is level 0): whether its nodes are distinct without a check, and
// whether a node leads anywhere without children or without being an
// element.
//
// For a path's first node alone, per step: Forward, when this step and
// every later one reach only nodes at or after the node they start from
// (a later start node cannot lead to an earlier node); InPlace, when the
// step's predicates test each node alone, as conditions of no position;
// Nearest, when it is a sibling step kept to its nearest node ([1]).
struct CWalkShape {
  enum : uint8_t { Distinct = 1, NeedsChildren = 2, NeedsElement = 4, Forward = 8, InPlace = 16, Nearest = 32 };
  bool general = false;
  std::vector<uint8_t> levels;
};

// The children, following or preceding siblings (nearest first) of a node.
enum ESiblingWalk : uint8_t { Children, FollowingSiblings, PrecedingSiblings };

// The text a predicate gives an index to look its nodes up by: the value of
// @name in @name = operand (name without a prefix), or the local name in
// local-name() = operand; and the text a comparison name = operand gives to
// look the context's children of that name up by their string value. The
// operand is read once per evaluation of the step; a key that cannot be read
// as text leaves the step to its walk.
struct CIndexKey {
  enum EKind : uint8_t { None, AttributeValue, LocalName, ChildValue };
  EKind kind = None;
  // The attribute for AttributeValue, the children for ChildValue.
  const Xpath::CNodeTest* attribute = nullptr;
  const Xpath::CExpr* operand = nullptr;
  // A literal needs no evaluation.
  const Core::String* literal = nullptr;
  COperandSite site;
};

// How a step reaches its nodes, decided from its axis, node test and
// predicates. An index is taken where the evaluation finds one (a complete
// document, a parent met before); the walk of the axis otherwise.
struct CStepPlan {
  enum EAccess : uint8_t {
    Walk,                 // the walk below
    ChildrenByName,       // child::name, name without prefix
    ChildrenByValue,      // child::T[@name = operand ...]
    ChildrenByLocalName,  // child::T[local-name() = operand ...]
    ElementsOfName,       // descendant::name from the root
    ElementsByValue,      // descendant::name[@name = operand ...] from the root
  };
  EAccess access = Walk;
  // The walk: children or siblings through the node test in place, or the
  // axis's node set through the node test.
  bool walkSiblings = false;
  ESiblingWalk siblings = Children;
  // The name test has no prefix: what it passes is the same in every
  // context, and the children by name back a keyed access up.
  bool plainName = false;
  // The predicate that keys ChildrenByValue, ChildrenByLocalName or
  // ElementsByValue; those before it are constants that keep every node.
  uint8_t key = 0;
  CIndexKey indexKey;
};

} // namespace XpathPrivate
