#pragma once
// The expressions that produce node sets: location paths, steps, filters with
// predicates, the root expression and the union. Evaluating one returns at
// once a node set that remembers its context and sub-expressions; nodes are
// produced as the consumer iterates, so errors of sub-expressions surface
// when the set is first iterated or counted. A tree is evaluated only once
// the plan pass has run over it (xpath/plan/Plan.h): the parser plans what it
// parses, and a tree built by hand is planned by whoever builds it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Axis.h"
#include "xpath/Expr.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {
class CNodeCondition;
class CPlanner;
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
  const Core::XInterface<CExpr>& GetExpr() const { return m_expr; }
  // The greatest context position the predicate can keep, known without a
  // context for a constant number and for position() compared with one
  // (0: it keeps none); -1 when unknown. Evaluating such a predicate never
  // raises, so a walk may stop once the positions pass it.
  int32_t GetLastPosition() const { return m_lastPosition; }
  // The expression as a test of the context node, or null: set by the
  // plan pass.
  const XpathPrivate::CNodeCondition* GetCondition() const { return m_condition.get(); }

private:
  friend class XpathPrivate::CPlanner;
  Core::XInterface<CExpr> m_expr;
  int32_t m_lastPosition = -1;  // set by the plan pass
  XpathPrivate::COperandSite m_site;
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
  // The step's axis and node test alone, planned: the nodes the predicates
  // are asked about.
  Core::XInterface<CStepExpr> WithoutPredicates() const;

  Core::XInterface<CValue> Evaluate(CContext* context) const override;
  // The step's node set from node; context supplies only the host
  // interfaces (prefixes of the node test, the predicates' functions).
  // errorFree: the caller knows that no predicate raises in this context.
  Core::XInterface<CNodeSet> CreateNodeSet(CContext* context, const Dom::XNode& node, bool errorFree = false) const;

private:
  friend class XpathPrivate::CPlanner;
  // The children of node that the effective predicates keep, found through
  // the index the plan's key names; null when walked instead. consulted
  // tells whether the index met node.
  Core::XInterface<CNodeSet> IndexedChildren(CContext* context, const Dom::XNode& node, bool errorFree,
                                             bool& consulted) const;

  Core::XInterface<CAxis> m_axis;
  Core::XInterface<CNodeTest> m_nodeTest;
  CPredicateList m_predicates;
  // The predicates but the constants that keep every node.
  const CPredicateList& Effective() const { return m_leftOut ? m_effective : m_predicates; }

  // Set by the plan pass. The effective predicates are listed apart only
  // when constants are left out; those after the key follow an indexed
  // access.
  bool m_keptOperands = false;
  bool m_leftOut = false;
  XpathPrivate::CStepPlan m_plan;
  CPredicateList m_effective;
  CPredicateList m_afterKey;
  XpathPrivate::CLeadingRaiseCheck m_leadingCheck;  // of the effective predicates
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
  friend class XpathPrivate::CPlanner;

  Core::XInterface<CExpr> m_start;
  bool m_absolute = false;
  std::vector<Core::XInterface<CStepExpr>> m_steps;
  // Set by the plan pass: the steps evaluated when no error can arise (the
  // written ones, except that // followed by a child step whose predicates
  // do not depend on position is one descendant step, which selects the
  // same nodes without collecting them), the walks of the written steps
  // (taken when errors may arise) and of m_plan, and whether the last
  // step's attributes are tested in place.
  std::vector<Core::XInterface<CStepExpr>> m_plan;
  bool m_keptOperands = false;
  bool m_attributesInPlace = false;
  XpathPrivate::CWalkShape m_stepsShape;
  XpathPrivate::CWalkShape m_planShape;
  XpathPrivate::CRaiseCheck m_raiseCheck;
  // Of the steps alone, after a start that continues a filter expression.
  XpathPrivate::CRaiseCheck m_stepsRaiseCheck;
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
  friend class CPlanner;
  bool m_keptOperands = false;  // set by the plan pass
  CRaiseCheck m_raiseCheck;     // of the predicates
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
  void AddOperand(const Core::XInterface<Xpath::CExpr>& operand) {
    m_operands.push_back(operand);
    m_sites.emplace_back();
  }
  const std::vector<Core::XInterface<Xpath::CExpr>>& GetOperands() const { return m_operands; }

  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;

private:
  friend class CPlanner;
  std::vector<Core::XInterface<Xpath::CExpr>> m_operands;
  std::vector<COperandSite> m_sites;  // settled by the plan pass
  bool m_keptOperands = false;        // set by the plan pass
};

// The node set of a value that must be one; raises Xpath::CXpathException
// when the value is of another type.
Xpath::CNodeSet* RequireNodeSet(const Xpath::CValue& value);

} // namespace XpathPrivate
