#pragma once
// What the plan pass settles for a step and a path before any evaluation:
// how a step reaches its nodes, which of its predicates keys an index and
// how the key is read, and the shape of a path's walk.
#include <cstdint>
#include <vector>

#include "xpath/Expr.h"
#include "xpath/NodeTest.h"
#include "xpath/plan/ContextDependence.h"

namespace XpathPrivate {

// How a path's nodes are produced from one list of steps, read from the
// steps alone: collected and sorted (general) or walked as nested
// iterators, and for a collecting walk, per level (the start, when there is
// one, is level 0): whether its nodes are distinct without a check, and
// whether a node leads anywhere without children or without being an
// element.
struct CWalkShape {
  enum : uint8_t { Distinct = 1, NeedsChildren = 2, NeedsElement = 4 };
  bool general = false;
  std::vector<uint8_t> levels;
};

// The children, following or preceding siblings (nearest first) of a node.
enum ESiblingWalk : uint8_t { Children, FollowingSiblings, PrecedingSiblings };

// The text a predicate gives an index to look its nodes up by: the value of
// @name in @name = operand (name without a prefix), or the local name in
// local-name() = operand. The operand is read once per evaluation of the
// step; a key that cannot be read as text leaves the step to its walk.
struct CIndexKey {
  enum EKind : uint8_t { None, AttributeValue, LocalName };
  EKind kind = None;
  const Xpath::CNodeTest* attribute = nullptr;  // for AttributeValue
  const Xpath::CExpr* operand = nullptr;
  // A local name compared with a literal needs no evaluation.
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
