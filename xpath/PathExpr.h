#pragma once
// The expressions that produce node sets: location paths, steps, filters with
// predicates, the root expression and the union. Evaluating one returns at
// once a node set that remembers its context and sub-expressions; nodes are
// produced as the consumer iterates, so errors of sub-expressions surface
// when the set is first iterated or counted.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Axis.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"
#include "xpath/evaluation/NodeCondition.h"
#include "xpath/evaluation/NodeTestNodeSet.h"
#include "xpath/plan/ContextDependence.h"
#include "xpath/plan/ExprAnalysis.h"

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

// How a step reaches its nodes, decided from its axis, node test and
// predicates as they are given, before any evaluation. An index is taken
// where the evaluation finds one (a complete document, a parent met
// before); the walk of the axis otherwise.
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
  ESiblingWalk siblings = ESiblingWalk::Children;
  // The name test has no prefix: what it passes is the same in every
  // context, and the children by name back a keyed access up.
  bool plainName = false;
  // The predicate that keys ChildrenByValue, ChildrenByLocalName or
  // ElementsByValue; those before it are constants, which must keep every
  // node for the key to apply.
  uint8_t key = 0;
};

} // namespace XpathPrivate

namespace Xpath {

class CPredicate : public Core::CInterface {
public:
  explicit CPredicate(const Core::XInterface<CExpr>& expr);
  ~CPredicate() override;

  // A number is compared with the context position; any other value is
  // converted to a boolean.
  bool Test(CContext* context) const;
  // The same, node the context node.
  bool Test(CContext* context, const Dom::CNode* node) const;
  // True when the predicate is a constant that keeps every node, so that a
  // step may leave it out; worked out once, with the first context that has
  // a function library.
  bool KeepsAll(CContext* context) const;
  const Core::XInterface<CExpr>& GetExpr() const { return m_expr; }
  // The greatest context position the predicate can keep, known without a
  // context for a constant number and for position() compared with one
  // (0: it keeps none); -1 when unknown. Evaluating such a predicate never
  // raises, so a walk may stop once the positions pass it.
  int32_t GetLastPosition() const { return m_lastPosition; }
  // The expression as a test of the context node, or null.
  const XpathPrivate::CNodeCondition* GetCondition() const { return m_condition.get(); }

private:
  Core::XInterface<CExpr> m_expr;
  int32_t m_lastPosition;
  mutable int8_t m_keepsAll;  // -1 until known
  XpathPrivate::COperandSite m_site;
  // The expression as a test of the context node, when it is one.
  std::unique_ptr<XpathPrivate::CNodeCondition> m_condition;
};

using CPredicateList = std::vector<Core::XInterface<CPredicate>>;

class CStepExpr : public CExpr {
public:
  static constexpr EKind Kind = EKind::Step;
  CStepExpr(const Core::XInterface<CAxis>& axis, const Core::XInterface<CNodeTest>& nodeTest);

  void AddPredicate(const Core::XInterface<CPredicate>& predicate);
  const XpathPrivate::CStepPlan& GetPlan() const { return m_plan; }
  int32_t GetAxisCode() const { return m_axis->GetAxisCode(); }
  const Core::XInterface<CAxis>& GetAxis() const { return m_axis; }
  const Core::XInterface<CNodeTest>& GetNodeTest() const { return m_nodeTest; }
  const CPredicateList& GetPredicates() const { return m_predicates; }

  Core::XInterface<CValue> Evaluate(CContext* context) const override;
  // The step's node set from node; context supplies only the host
  // interfaces (prefixes of the node test, the predicates' functions).
  // errorFree: the caller knows that no predicate raises in this context.
  Core::XInterface<CNodeSet> CreateNodeSet(CContext* context, const Dom::XNode& node, bool errorFree = false) const;

private:
  // The predicates that are not constants keeping every node, worked out at
  // the first evaluation that can tell; null until then.
  const CPredicateList* Effective(CContext* context) const;
  // The children of node that the effective predicates keep, found through
  // an index when the first one is @name = text or local-name() = text; null
  // when walked instead. consulted tells whether the index met node.
  Core::XInterface<CNodeSet> IndexedChildren(CContext* context, const Dom::XNode& node,
                                             const CPredicateList& effective, bool errorFree,
                                             bool& consulted) const;

  Core::XInterface<CAxis> m_axis;
  Core::XInterface<CNodeTest> m_nodeTest;
  CPredicateList m_predicates;
  mutable std::unique_ptr<CPredicateList> m_effective;
  mutable std::unique_ptr<CPredicateList> m_afterIndexed;  // the effective ones but the first
  XpathPrivate::CStepPlan m_plan;
  XpathPrivate::CKeptOperandsCheck m_keptCheck;
  XpathPrivate::CLeadingRaiseCheck m_leadingCheck;
  XpathPrivate::CLeadingRaiseCheck m_effectiveLeadingCheck;
};

class CPathExpr : public CExpr {
public:
  static constexpr EKind Kind = EKind::Path;
  // A path that continues a filter expression.
  explicit CPathExpr(const Core::XInterface<CExpr>& start);
  // true: an absolute path (its start is the root); false: a relative one.
  explicit CPathExpr(bool absolute);

  void AddStep(const Core::XInterface<CStepExpr>& step);
  bool IsAbsolute() const { return m_absolute; }
  const Core::XInterface<CExpr>& GetStart() const { return m_start; }
  const std::vector<Core::XInterface<CStepExpr>>& GetSteps() const { return m_steps; }

  Core::XInterface<CValue> Evaluate(CContext* context) const override;

private:
  // True when the nodes are collected and sorted rather than walked as
  // nested iterators. exact: only by the shapes that guarantee document
  // order from any start.
  bool IsGeneral(const std::vector<Core::XInterface<CStepExpr>>& steps, bool exact) const;
  XpathPrivate::CWalkShape ShapeOf(const std::vector<Core::XInterface<CStepExpr>>& steps, bool exact) const;

  // The shapes of the written steps (walked when errors may arise) and of
  // the plan, worked out at the first evaluation: the steps are complete
  // by then and never change. Paths never evaluated carry only the pointer.
  struct CShapes {
    XpathPrivate::CWalkShape steps;
    XpathPrivate::CWalkShape plan;
  };
  mutable std::unique_ptr<const CShapes> m_shapes;
  bool m_startIsRoot = false;

  XpathPrivate::CRaiseCheck m_raiseCheck;
  XpathPrivate::CKeptOperandsCheck m_keptCheck;
  Core::XInterface<CExpr> m_start;
  bool m_absolute = false;
  std::vector<Core::XInterface<CStepExpr>> m_steps;
  // The steps evaluated when no error can arise: the written ones, except
  // that // followed by a child step whose predicates do not depend on
  // position is one descendant step, which selects the same nodes without
  // collecting them.
  std::vector<Core::XInterface<CStepExpr>> m_plan;
};

} // namespace Xpath

namespace XpathPrivate {

class CFilterExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Filter;
  explicit CFilterExpr(const Core::XInterface<Xpath::CExpr>& primary) : Xpath::CExpr(Kind), m_primary(primary) {}

  void AddPredicate(const Core::XInterface<Xpath::CPredicate>& predicate) { m_predicates.push_back(predicate); }
  const Core::XInterface<Xpath::CExpr>& GetPrimary() const { return m_primary; }
  const Xpath::CPredicateList& GetPredicates() const { return m_predicates; }

  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;

private:
  CRaiseCheck m_raiseCheck;
  CKeptOperandsCheck m_keptCheck;
  Core::XInterface<Xpath::CExpr> m_primary;
  Xpath::CPredicateList m_predicates;
};

class CRootExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Root;
  CRootExpr() : Xpath::CExpr(Kind) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
};

class CUnionExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Union;
  CUnionExpr() : Xpath::CExpr(Kind) {}
  void AddOperand(const Core::XInterface<Xpath::CExpr>& operand) { m_operands.push_back(operand); }
  const std::vector<Core::XInterface<Xpath::CExpr>>& GetOperands() const { return m_operands; }

  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;

private:
  std::vector<Core::XInterface<Xpath::CExpr>> m_operands;
  CKeptOperandsCheck m_keptCheck;
};

// The node set of a value that must be one; raises Xpath::CXpathException
// when the value is of another type.
Xpath::CNodeSet* RequireNodeSet(const Xpath::CValue& value);

} // namespace XpathPrivate
