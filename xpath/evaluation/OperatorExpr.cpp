#include "xpath/OperatorExpr.h"

#include <vector>

#include "xpath/Context.h"
#include "xpath/CoreFunctionTable.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/evaluation/CompareValues.h"
#include "xpath/evaluation/NodeCondition.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CExpr;
using Xpath::CNumber;
using Xpath::CValue;

namespace {

std::vector<XInterface<CExpr>>* g_pendingReleases = nullptr;

// The links of a left-leaning chain of one operator class, outermost first;
// returns the expression at the far left.
template <class T>
const CExpr* CollectChain(const T* top, std::vector<const T*>& chain) {
  const T* link = top;
  for (;;) {
    chain.push_back(link);
    if (!link->LeftIsLink()) return link->GetLeft().Get();
    link = static_cast<const T*>(link->GetLeft().Get());
  }
}

CNumber ArithmeticNumber(const CBinaryExpr* top, CContext* context);

// The number of an operand of an operator on numbers. Arithmetic inside
// arithmetic gives its number without a value for each intermediate result,
// and a number literal its own number. (No conversion to a number raises an
// error, so converting each operand as soon as it is evaluated is as good as
// converting both afterwards.)
inline CNumber NumberOf(const COperandSite& site, const CExpr* operand, CContext* context) {
  if (const CNumberExpr* literal = ExprAs<CNumberExpr>(operand)) return literal->GetValue();
  const CBinaryExpr* binary = AsBinary(operand);
  if (binary && binary->GetKind() >= CExpr::EKind::Additive && !site.Keeps(context))
    return ArithmeticNumber(binary, context);
  return Xpath::CValueConverter(context).ToNumber(*site.Evaluate(operand, context));
}

template <class T>
[[gnu::noinline]] CNumber ChainNumber(const T* top, CContext* context) {
  std::vector<const T*> chain;
  const CExpr* leftmost = CollectChain(top, chain);
  CNumber a = NumberOf(chain.back()->LeftSite(), leftmost, context);
  for (size_t i = chain.size(); i-- > 0;) {
    CNumber b = NumberOf(chain[i]->RightSite(), chain[i]->GetRight().Get(), context);
    a = Arithmetic(T::Kind, chain[i]->GetCode(), a, b);
  }
  return a;
}

// A chain of globals each computed from the next by arithmetic nests this
// once per link, inlined in the operator's Evaluate: one frame per link, and
// the chain's vector stays off it.
template <class T>
[[gnu::always_inline]] inline CNumber ArithmeticOf(const T* top, CContext* context) {
  if (top->LeftIsLink()) return ChainNumber(top, context);
  CNumber a = NumberOf(top->LeftSite(), top->GetLeft().Get(), context);
  return Arithmetic(T::Kind, top->GetCode(), a, NumberOf(top->RightSite(), top->GetRight().Get(), context));
}

[[gnu::noinline]] CNumber ArithmeticNumber(const CBinaryExpr* top, CContext* context) {
  if (top->GetKind() == CExpr::EKind::Additive) return ArithmeticOf(static_cast<const CAdditiveExpr*>(top), context);
  return ArithmeticOf(static_cast<const CMultiplicativeExpr*>(top), context);
}

// Operands kept for the whole evaluation are compared through the
// summaries kept with them.
template <class T>
XInterface<CValue> EvaluateComparison(const T* top, CContext* context) {
  bool leftKept, rightKept;
  if (!top->LeftIsLink()) {
    XInterface<CValue> left = top->LeftSite().Evaluate(top->GetLeft().Get(), context, leftKept);
    XInterface<CValue> right = top->RightSite().Evaluate(top->GetRight().Get(), context, rightKept);
    if (left->GetType() == CValue::NumberType && right->GetType() == CValue::NumberType)
      return BooleanValue(CompareNumbers(top->GetCode(), left->GetNumber(), right->GetNumber()));
    return BooleanValue(CompareValues(context, top->GetCode(), *left, *right,
                                                  context->GetEvaluationCache(), leftKept, rightKept));
  }
  std::vector<const T*> chain;
  const CExpr* leftmost = CollectChain(top, chain);
  XInterface<CValue> left = chain.back()->LeftSite().Evaluate(leftmost, context, leftKept);
  for (size_t i = chain.size(); i-- > 0;) {
    XInterface<CValue> right = chain[i]->RightSite().Evaluate(chain[i]->GetRight().Get(), context, rightKept);
    left = BooleanValue(CompareValues(context, chain[i]->GetCode(), *left, *right,
                                                  context->GetEvaluationCache(), leftKept, rightKept));
    leftKept = false;
  }
  return left;
}

// One operand of a comparison of two calls that name nodes: the node named
// (null for an empty node set), or, where the call met an argument that is
// no node set, the call's own value.
struct CNamedNode {
  Dom::XNode node;
  XInterface<CValue> argument;  // none for a call without argument
  XInterface<CValue> value;
};

CNamedNode NamedNode(const CExpr* expr, CContext* context) {
  auto* call = static_cast<const CFunctionCallExpr*>(expr);
  CNamedNode named;
  if (call->GetArguments().empty()) {
    named.node = context->GetNode();
    return named;
  }
  named.argument = call->EvaluateArgument(0, context);
  if (named.argument->GetType() == CValue::NodeSetType) {
    named.node = named.argument->GetNodeSet()->GetFirstNode();
  } else {
    named.value = call->Call(context, Xpath::CArgumentList{named.argument});
  }
  return named;
}

XInterface<CValue> ValueOf(const CExpr* expr, CContext* context, CNamedNode& named) {
  if (named.value) return named.value;
  Xpath::CArgumentList arguments;
  if (named.argument) arguments.push_back(named.argument);
  return static_cast<const CFunctionCallExpr*>(expr)->Call(context, arguments);
}

// The names are equal exactly when the nodes are: the same place in the
// same document, and both namespace nodes or neither (a namespace node
// shares its element's place).
bool SameNode(const Dom::CNode* a, const Dom::CNode* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return Dom::CompareDocumentOrder(a, b) == 0 &&
         (a->GetNodeType() == Dom::NAMESPACE_NODE) == (b->GetNodeType() == Dom::NAMESPACE_NODE);
}

bool CompareNamedNodes(const CEqualityExpr* equality, CContext* context) {
  CNamedNode left = NamedNode(equality->GetLeft().Get(), context);
  CNamedNode right = NamedNode(equality->GetRight().Get(), context);
  if (!left.value && !right.value) {
    bool same = SameNode(left.node.Get(), right.node.Get());
    return equality->GetCode() == CompareEqual ? same : !same;
  }
  XInterface<CValue> a = ValueOf(equality->GetLeft().Get(), context, left);
  XInterface<CValue> b = ValueOf(equality->GetRight().Get(), context, right);
  return CompareValues(context, equality->GetCode(), *a, *b);
}

} // namespace

// Additive: 0 +, 1 -; multiplicative: 0 *, 1 div, 2 mod.
CNumber Arithmetic(CExpr::EKind kind, int32_t code, CNumber a, CNumber b) {
  if (kind == CExpr::EKind::Additive) return code == 1 ? a - b : a + b;
  if (code == 1) return a / b;
  if (code == 2) return a % b;
  return a * b;
}

void ReleaseExpr(XInterface<CExpr>& expr) {
  if (!expr) return;
  if (expr->GetUseCount() > 1) {
    expr = nullptr;
    return;
  }
  if (g_pendingReleases) {
    g_pendingReleases->push_back(std::move(expr));
    return;
  }
  std::vector<XInterface<CExpr>> pending;
  g_pendingReleases = &pending;
  pending.push_back(std::move(expr));
  while (!pending.empty()) {
    XInterface<CExpr> e = std::move(pending.back());
    pending.pop_back();
    e = nullptr;
  }
  g_pendingReleases = nullptr;
}

CBinaryExpr::~CBinaryExpr() {
  ReleaseExpr(m_right);
  ReleaseExpr(m_left);
}

CUnaryExpr::~CUnaryExpr() { ReleaseExpr(m_operand); }

XInterface<CValue> COrExpr::Evaluate(CContext* context) const {
  Xpath::CValueConverter converter(context);
  bool result;
  if (!m_leftIsLink) {
    result = converter.ToBoolean(*m_leftSite.Evaluate(m_left.Get(), context)) ||
             converter.ToBoolean(*m_rightSite.Evaluate(m_right.Get(), context));
  } else {
    std::vector<const COrExpr*> chain;
    const CExpr* leftmost = CollectChain(this, chain);
    result = converter.ToBoolean(*chain.back()->LeftSite().Evaluate(leftmost, context));
    for (size_t i = chain.size(); i-- > 0 && !result;) {
      result = converter.ToBoolean(*chain[i]->RightSite().Evaluate(chain[i]->GetRight().Get(), context));
    }
  }
  return BooleanValue(result);
}

XInterface<CValue> CAndExpr::Evaluate(CContext* context) const {
  Xpath::CValueConverter converter(context);
  bool result;
  if (!m_leftIsLink) {
    result = converter.ToBoolean(*m_leftSite.Evaluate(m_left.Get(), context)) &&
             converter.ToBoolean(*m_rightSite.Evaluate(m_right.Get(), context));
  } else {
    std::vector<const CAndExpr*> chain;
    const CExpr* leftmost = CollectChain(this, chain);
    result = converter.ToBoolean(*chain.back()->LeftSite().Evaluate(leftmost, context));
    for (size_t i = chain.size(); i-- > 0 && result;) {
      result = converter.ToBoolean(*chain[i]->RightSite().Evaluate(chain[i]->GetRight().Get(), context));
    }
  }
  return BooleanValue(result);
}

XInterface<CValue> CEqualityExpr::Evaluate(CContext* context) const {
  if (m_namedNodes) return BooleanValue(CompareNamedNodes(this, context));
  bool found;
  if (m_childKey.kind == CIndexKey::ChildValue &&
      FindChildValue(m_childKey, context, context->GetNode().Get(), found)) {
    return BooleanValue(found);
  }
  return EvaluateComparison(this, context);
}

XInterface<CValue> CRelationalExpr::Evaluate(CContext* context) const {
  return EvaluateComparison(this, context);
}

XInterface<CValue> CAdditiveExpr::Evaluate(CContext* context) const {
  return Xpath::CNumberValue::Of(ArithmeticOf(this, context));
}

XInterface<CValue> CMultiplicativeExpr::Evaluate(CContext* context) const {
  return Xpath::CNumberValue::Of(ArithmeticOf(this, context));
}

XInterface<CValue> CUnaryExpr::Evaluate(CContext* context) const {
  // A run of minus signs nests one node per sign; negate in a loop.
  size_t count = 1;
  const CUnaryExpr* innermost = this;
  while (const CUnaryExpr* inner = ExprAs<CUnaryExpr>(innermost->m_operand.Get())) {
    ++count;
    innermost = inner;
  }
  CNumber n = NumberOf(innermost->m_site, innermost->m_operand.Get(), context);
  for (size_t i = 0; i < count; ++i) n = -n;
  return Xpath::CNumberValue::Of(n);
}

} // namespace XpathPrivate
