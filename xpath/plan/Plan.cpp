#include "xpath/plan/Plan.h"

#include <algorithm>

#include "xpath/Axis.h"
#include "xpath/CoreFunctionTable.h"
#include "xpath/Function.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/plan/ConditionPlan.h"
#include "xpath/plan/ExprAnalysis.h"

namespace XpathPrivate {

using Core::XInterface;
using EKind = Xpath::CExpr::EKind;

namespace {

// What the plan of a parent needs to know of a sub-expression, worked out
// once per node of the tree: its dependence, whether it reads variables,
// and whether an operand inside a predicate of it is kept, seen from
// outside any predicate (kept) and from inside one (keptInPredicate, which
// counts the expression itself).
struct CFacts {
  EDependence dependence = Constant;
  bool readsVariables = false;
  bool kept = false;
  bool keptInPredicate = false;

  void Add(const CFacts& other) {
    dependence = std::max(dependence, other.dependence);
    readsVariables = readsVariables || other.readsVariables;
    kept = kept || other.kept;
    keptInPredicate = keptInPredicate || other.keptInPredicate;
  }
  // The facts of predicates, which see other nodes than the expression's.
  void AddPredicate(const CFacts& predicate) {
    readsVariables = readsVariables || predicate.readsVariables;
    kept = kept || predicate.keptInPredicate;
    keptInPredicate = keptInPredicate || predicate.keptInPredicate;
  }
  CFacts& Close() {
    keptInPredicate = keptInPredicate || dependence == ContextFree || dependence == DocumentDependent;
    return *this;
  }
};

void Settle(COperandSite& site, const CFacts& facts) { site.Settle(facts.dependence, facts.readsVariables); }

// Constants are evaluated by the core functions alone.
class CCoreNames final : public Xpath::CFunctionLibrary {
public:
  bool HasFunction(Core::StringView, Core::StringView) override { return false; }
  XInterface<Xpath::CFunction> GetFunction(Core::StringView, Core::StringView) override { return nullptr; }
  bool AnswersCoreNames() override { return true; }
};

// True when the nodes are collected and sorted rather than walked as nested
// iterators.
bool IsGeneral(const Xpath::CPathExpr& path, const std::vector<XInterface<Xpath::CStepExpr>>& steps, bool exact) {
  using Xpath::CAxis;
  if (path.GetStart() && !path.IsAbsolute()) return true;
  size_t i = 0;
  if (!exact) {
    // From the one context (or root) node, self and parent steps keep one
    // node, and one more step on a forward axis gives document order.
    while (i < steps.size() &&
           (steps[i]->GetAxisCode() == CAxis::Self || steps[i]->GetAxisCode() == CAxis::Parent)) {
      ++i;
    }
    if (i + 1 == steps.size()) {
      switch (steps[i]->GetAxisCode()) {
      case CAxis::Ancestor:
      case CAxis::AncestorOrSelf:
      case CAxis::Preceding:
      case CAxis::PrecedingSibling: return true;
      default: return false;
      }
    }
  }
  for (; i < steps.size(); ++i) {
    switch (steps[i]->GetAxisCode()) {
    case CAxis::Child:
    case CAxis::Self: break;
    case CAxis::Descendant:
    case CAxis::Attribute:
    case CAxis::DescendantOrSelf:
      if (i + 1 < steps.size()) return true;
      break;
    case CAxis::Namespace:
      // Shared namespace nodes: from more than one element only a collected
      // walk gives each once.
      if (i > 0) return true;
      break;
    default: return true;
    }
  }
  return false;
}

// The walk of a path over the given steps (its written ones or its plan).
// exact: only by the shapes that guarantee document order from any start.
CWalkShape PathShape(const Xpath::CPathExpr& path, const std::vector<XInterface<Xpath::CStepExpr>>& steps,
                     bool exact) {
  using Xpath::CAxis;
  CWalkShape shape;
  shape.general = IsGeneral(path, steps, exact);
  // A level needs no check for nodes reached twice when it is the first, or
  // when its step goes down one level (or stays) from the distinct nodes of
  // the level above. Steps that need children are skipped for nodes without.
  const Xpath::CExpr* start = path.GetStart().Get();
  size_t offset = start ? 1 : 0;
  size_t size = steps.size() + offset;
  shape.levels.assign(size, 0);
  if (size == 0) return shape;
  // Any axis from one node gives distinct nodes.
  bool single = start && start->GetKind() == EKind::Root;
  shape.levels[0] = CWalkShape::Distinct;
  for (size_t level = 1; level < size; ++level) {
    int32_t axis = steps[level - offset]->GetAxisCode();
    // Not the namespace axis: elements that declare nothing share the
    // namespace nodes of the element that declared them.
    bool distinct = single || ((shape.levels[level - 1] & CWalkShape::Distinct) &&
                               (axis == CAxis::Child || axis == CAxis::Attribute || axis == CAxis::Self));
    single = single && (axis == CAxis::Self || axis == CAxis::Parent);
    uint8_t flags = distinct ? CWalkShape::Distinct : 0;
    if (axis == CAxis::Child || axis == CAxis::Descendant) flags |= CWalkShape::NeedsChildren;
    if (axis == CAxis::Attribute || axis == CAxis::Namespace) flags |= CWalkShape::NeedsElement;
    shape.levels[level] = flags;
  }
  // The first node's flags, the later steps first.
  bool forward = true;
  for (size_t level = size; level-- > offset;) {
    const Xpath::CStepExpr& step = *steps[level - offset];
    int32_t axis = step.GetAxisCode();
    forward = forward && (axis == CAxis::Child || axis == CAxis::Attribute || axis == CAxis::Namespace ||
                          axis == CAxis::Self || axis == CAxis::Descendant || axis == CAxis::DescendantOrSelf ||
                          axis == CAxis::FollowingSibling || axis == CAxis::Following);
    uint8_t flags = forward ? CWalkShape::Forward : 0;
    const Xpath::CPredicateList& predicates = step.GetPredicates();
    bool inPlace = true;
    for (const XInterface<Xpath::CPredicate>& predicate : predicates) {
      if (!predicate->GetCondition() || !IsPositionFreeTest(predicate->GetExpr().Get())) inPlace = false;
    }
    if (inPlace) flags |= CWalkShape::InPlace;
    Xpath::CNumber n;
    if ((axis == CAxis::FollowingSibling || axis == CAxis::PrecedingSibling) && predicates.size() == 1 &&
        IsConstantNumber(predicates[0]->GetExpr().Get(), n) && n == Xpath::CNumber(1)) {
      flags |= CWalkShape::Nearest;
    }
    shape.levels[level] |= flags;
  }
  return shape;
}

// How a step of axis and test reaches its nodes, its predicates apart.
CStepPlan PlanAccess(int32_t axis, const Xpath::CNodeTest* test) {
  using Xpath::CAxis;
  CStepPlan plan;
  plan.plainName = IsUnprefixedName(test);
  bool sibling = axis == CAxis::Child || axis == CAxis::FollowingSibling || axis == CAxis::PrecedingSibling;
  if (sibling && test->GetKind() != Xpath::CNodeTest::Node) {
    plan.walkSiblings = true;
    plan.siblings = axis == CAxis::Child ? Children : axis == CAxis::FollowingSibling ? FollowingSiblings : PrecedingSiblings;
  }
  if (axis == CAxis::Descendant && plan.plainName) plan.access = CStepPlan::ElementsOfName;
  if (axis == CAxis::Child && plan.plainName) plan.access = CStepPlan::ChildrenByName;
  return plan;
}

} // namespace

class CPlanner {
public:
  explicit CPlanner(Xpath::CFunctionLibrary* functions) : m_functions(functions) {}

  CFacts Expr(Xpath::CExpr* expr);
  CFacts Step(Xpath::CStepExpr& step, bool predicates);

private:
  CFacts Binary(Xpath::CExpr* expr);
  CFacts Call(CFunctionCallExpr& call);
  bool NamesNode(const Xpath::CExpr* expr) const;
  CFacts Path(Xpath::CPathExpr& path);
  CFacts Predicate(Xpath::CPredicate& predicate);
  void Access(Xpath::CStepExpr& step, std::vector<CIndexKey>& keys);
  bool KeepsAll(const Xpath::CPredicate& predicate);
  Xpath::CContext* Constants();

  Xpath::CFunctionLibrary* m_functions;
  XInterface<Xpath::CContext> m_constants;
};

Xpath::CContext* CPlanner::Constants() {
  if (!m_constants) m_constants = new Xpath::CContext(nullptr, nullptr, new CCoreNames(), nullptr, nullptr, nullptr);
  return m_constants.Get();
}

CFacts CPlanner::Expr(Xpath::CExpr* expr) {
  CFacts facts;
  switch (expr->GetKind()) {
  case EKind::Or:
  case EKind::And:
  case EKind::Equality:
  case EKind::Relational:
  case EKind::Additive:
  case EKind::Multiplicative: return Binary(expr);
  case EKind::Unary: {
    auto* unary = static_cast<CUnaryExpr*>(expr);
    facts = Expr(unary->m_operand.Get());
    Settle(unary->m_site, facts);
    return facts.Close();
  }
  case EKind::Literal:
  case EKind::Number: return facts;
  case EKind::Variable:
    facts.dependence = ContextFree;
    facts.readsVariables = true;
    return facts.Close();
  case EKind::Root: facts.dependence = DocumentDependent; return facts.Close();
  case EKind::FunctionCall: return Call(*static_cast<CFunctionCallExpr*>(expr));
  case EKind::Step:
    facts = Step(*static_cast<Xpath::CStepExpr*>(expr), true);
    facts.dependence = ContextDependent;
    return facts;
  case EKind::Path: return Path(*static_cast<Xpath::CPathExpr*>(expr));
  case EKind::Filter: {
    auto* filter = static_cast<CFilterExpr*>(expr);
    facts = Expr(filter->m_primary.Get());
    facts.dependence = std::max(facts.dependence, ContextFree);
    CRaiseConditions conditions;
    bool errorFree = true;
    for (const XInterface<Xpath::CPredicate>& predicate : filter->m_predicates) {
      facts.AddPredicate(Predicate(*predicate));
      errorFree = errorFree && IsErrorFree(predicate->GetExpr().Get(), conditions);
    }
    filter->m_raiseCheck.Settle(errorFree, std::move(conditions));
    filter->m_keptOperands = facts.kept;
    return facts.Close();
  }
  case EKind::Union: {
    auto* union_ = static_cast<CUnionExpr*>(expr);
    facts.dependence = ContextFree;
    for (size_t i = 0; i < union_->m_operands.size(); ++i) {
      CFacts operand = Expr(union_->m_operands[i].Get());
      Settle(union_->m_sites[i], operand);
      facts.Add(operand);
    }
    union_->m_keptOperands = facts.kept;
    return facts.Close();
  }
  case EKind::Host:
    facts.dependence = ContextDependent;
    facts.readsVariables = true;
    return facts;
  }
  return facts;
}

CFacts CPlanner::Binary(Xpath::CExpr* expr) {
  // Chains are walked along their left operands without recursion.
  std::vector<CBinaryExpr*> chain;
  for (const CBinaryExpr* binary = AsBinary(expr); binary; binary = AsBinary(expr)) {
    chain.push_back(const_cast<CBinaryExpr*>(binary));
    expr = binary->GetLeft().Get();
  }
  CFacts facts = Expr(expr);
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    Settle((*link)->m_leftSite, facts);
    CFacts right = Expr((*link)->m_right.Get());
    Settle((*link)->m_rightSite, right);
    facts.Add(right);
    facts.Close();
    if ((*link)->GetKind() == EKind::Equality) {
      auto* equality = static_cast<CEqualityExpr*>(*link);
      equality->m_childKey = PlanChildKey(*link, m_functions);
      equality->m_namedNodes = !equality->LeftIsLink() && NamesNode(equality->GetLeft().Get()) &&
                               NamesNode(equality->GetRight().Get());
    }
  }
  return facts;
}

// A call, without prefix, of a function whose string names a node.
bool CPlanner::NamesNode(const Xpath::CExpr* expr) const {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  return call && m_functions && call->GetPrefix().empty() && call->GetArguments().size() <= 1 &&
         m_functions->NamesNode(Core::StringView(), call->GetLocalName());
}

CFacts CPlanner::Call(CFunctionCallExpr& call) {
  CFacts facts;
  bool fixed = m_functions && call.GetPrefix().empty() && call.GetArguments().empty() &&
               m_functions->GetFixedCall(Core::StringView(), call.GetLocalName()) != Xpath::CFunctionLibrary::Varying;
  // Core functions that read nothing of the context but their arguments;
  // the host's fixed functions read nothing of it either.
  const CCoreFunction* core = call.GetCore();
  bool contextFree = core ? core->IsContextFree(call.GetArguments().size()) : fixed;
  facts.dependence = ContextFree;
  facts.readsVariables = fixed;
  for (size_t i = 0; i < call.m_arguments.size(); ++i) {
    CFacts argument = Expr(call.m_arguments[i].Get());
    Settle(call.m_sites[i], argument);
    facts.Add(argument);
  }
  if (!contextFree) facts.dependence = ContextDependent;
  return facts.Close();
}

CFacts CPlanner::Path(Xpath::CPathExpr& path) {
  CFacts facts;
  if (path.m_start) {
    CFacts start = Expr(path.m_start.Get());
    facts.readsVariables = start.readsVariables;
    if (!path.m_absolute) {
      facts = start;
      facts.dependence = std::max(start.dependence, ContextFree);
    }
  }
  facts.dependence = path.m_absolute ? DocumentDependent : path.m_start ? facts.dependence : ContextDependent;
  for (const XInterface<Xpath::CStepExpr>& step : path.m_steps) facts.AddPredicate(Step(*step, true));
  path.m_plan.clear();
  for (const XInterface<Xpath::CStepExpr>& step : path.m_steps) {
    if (!path.m_plan.empty() && step->GetAxisCode() == Xpath::CAxis::Child) {
      const Xpath::CStepExpr& last = *path.m_plan.back();
      bool positionFree = true;
      for (const XInterface<Xpath::CPredicate>& predicate : step->m_predicates) {
        positionFree = positionFree && IsPositionFreeTest(predicate->GetExpr().Get());
      }
      if (positionFree && last.GetAxisCode() == Xpath::CAxis::DescendantOrSelf &&
          last.GetNodeTest()->GetKind() == Xpath::CNodeTest::Node && last.m_predicates.empty()) {
        // Its predicates, planned with the written step, are shared.
        XInterface<Xpath::CStepExpr> descendant = new Xpath::CStepExpr(new CDescendantAxis(), step->m_nodeTest);
        descendant->m_predicates = step->m_predicates;
        Step(*descendant, false);
        path.m_plan.back() = descendant;
        continue;
      }
    }
    path.m_plan.push_back(step);
  }
  CRaiseConditions conditions;
  bool errorFree = IsErrorFree(&path, conditions);
  path.m_raiseCheck.Settle(errorFree, std::move(conditions));
  path.m_stepsShape = PathShape(path, path.m_steps, true);
  path.m_planShape = PathShape(path, path.m_plan, false);
  if (path.m_start && !path.m_absolute) {
    // The steps alone: a start that may raise leaves them free of errors.
    CRaiseConditions stepConditions;
    bool stepsErrorFree = true;
    for (const XInterface<Xpath::CStepExpr>& step : path.m_steps) {
      if (!IsErrorFree(step.Get(), stepConditions)) stepsErrorFree = false;
    }
    path.m_stepsRaiseCheck.Settle(stepsErrorFree, std::move(stepConditions));
  }
  // The conditions raise what the predicates raise, in the same order.
  path.m_attributesInPlace = false;
  if (!path.m_steps.empty() && path.m_steps.back()->GetAxisCode() == Xpath::CAxis::Attribute) {
    path.m_attributesInPlace = true;
    for (const XInterface<Xpath::CPredicate>& predicate : path.m_steps.back()->m_predicates) {
      if (!predicate->GetCondition() || !IsPositionFreeTest(predicate->GetExpr().Get())) {
        path.m_attributesInPlace = false;
      }
    }
  }
  path.m_keptOperands = facts.kept;
  return facts.Close();
}

CFacts CPlanner::Predicate(Xpath::CPredicate& predicate) {
  CFacts facts = Expr(predicate.m_expr.Get());
  Settle(predicate.m_site, facts);
  predicate.m_lastPosition = LastKeptPosition(predicate.m_expr.Get());
  return facts;
}

bool CPlanner::KeepsAll(const Xpath::CPredicate& predicate) {
  if (!IsConstantExpr(predicate.GetExpr().Get())) return false;
  try {
    Xpath::CContext* context = Constants();
    XInterface<Xpath::CValue> value = predicate.GetExpr()->Evaluate(context);
    return value->GetType() != Xpath::CValue::NumberType && Xpath::CValueConverter(context).ToBoolean(*value);
  } catch (const Core::IException&) {
    // Left to fail where it is tested.
    return false;
  }
}

CFacts CPlanner::Step(Xpath::CStepExpr& step, bool predicates) {
  CFacts facts;
  facts.dependence = ContextDependent;
  // The key each predicate could give, found as its condition is made.
  std::vector<CIndexKey> keys(step.m_predicates.size());
  for (size_t i = 0; i < step.m_predicates.size(); ++i) {
    Xpath::CPredicate& predicate = *step.m_predicates[i];
    if (predicates) facts.AddPredicate(Predicate(predicate));
    predicate.m_condition = PlanCondition(predicate.m_expr.Get(), m_functions, Constants(), &keys[i]);
  }
  // Leaving out a predicate that keeps every node changes no position the
  // others see.
  Xpath::CPredicateList effective;
  for (const XInterface<Xpath::CPredicate>& predicate : step.m_predicates) {
    if (!KeepsAll(*predicate)) effective.push_back(predicate);
  }
  step.m_leftOut = effective.size() < step.m_predicates.size();
  step.m_effective.clear();
  if (step.m_leftOut) step.m_effective = std::move(effective);
  Access(step, keys);
  step.m_afterKey.clear();
  if (step.m_plan.indexKey.kind != CIndexKey::None && step.Effective().size() > 1) {
    step.m_afterKey.assign(step.Effective().begin() + 1, step.Effective().end());
  }
  step.m_leadingCheck.Settle(step.Effective());
  step.m_keptOperands = facts.kept;
  return facts;
}

void CPlanner::Access(Xpath::CStepExpr& step, std::vector<CIndexKey>& keys) {
  using Xpath::CAxis;
  using Xpath::CNodeTest;
  int32_t axis = step.GetAxisCode();
  const CNodeTest* test = step.m_nodeTest.Get();
  CStepPlan plan = PlanAccess(axis, test);
  bool descendants = plan.access == CStepPlan::ElementsOfName;
  // Only elements have the local name a name key gives.
  int32_t kind = test->GetKind();
  bool elements = kind == CNodeTest::QName || kind == CNodeTest::Wildcard || kind == CNodeTest::NamespaceWildcard;
  const Xpath::CPredicateList& predicates = step.m_predicates;
  for (size_t i = 0; (axis == CAxis::Child || descendants) && i < predicates.size() && i < 256; ++i) {
    CStepPlan::EAccess keyed = CStepPlan::Walk;
    if (keys[i].kind == CIndexKey::AttributeValue) {
      keyed = descendants ? CStepPlan::ElementsByValue : CStepPlan::ChildrenByValue;
    } else if (keys[i].kind == CIndexKey::LocalName && elements && !descendants) {
      keyed = CStepPlan::ChildrenByLocalName;
    }
    if (keyed != CStepPlan::Walk) {
      plan.access = keyed;
      plan.key = static_cast<uint8_t>(i);
      // The key applies when the constants before it keep every node.
      if (!step.Effective().empty() && step.Effective()[0] == predicates[i]) plan.indexKey = std::move(keys[i]);
      break;
    }
    if (!IsConstantExpr(predicates[i]->GetExpr().Get())) break;
  }
  step.m_plan = std::move(plan);
}

void PlanExpr(Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions) {
  if (expr) CPlanner(functions).Expr(expr);
}

void PlanStep(Xpath::CStepExpr* step, Xpath::CFunctionLibrary* functions) {
  if (step) CPlanner(functions).Step(*step, true);
}

} // namespace XpathPrivate

namespace Xpath {

Core::XInterface<CStepExpr> CStepExpr::WithoutPredicates() const {
  Core::XInterface<CStepExpr> bare = new CStepExpr(m_axis, m_nodeTest);
  XpathPrivate::PlanStep(bare.Get());
  return bare;
}

} // namespace Xpath
