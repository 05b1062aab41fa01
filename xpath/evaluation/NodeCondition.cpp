#include "xpath/evaluation/NodeCondition.h"

#include "xpath/CoreFunctionTable.h"
#include "xpath/NodeTest.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xpath/evaluation/ChildWalk.h"
#include "xpath/evaluation/CompareValues.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xpath/plan/ContextDependence.h"
#include "xpath/plan/ExprAnalysis.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;

namespace {

// The host answers core names with the core functions.
bool IsCoreCall(const CFunctionCallExpr* call, const char16_t* name, size_t arguments) {
  return call && call->GetCore() && call->GetArguments().size() == arguments && call->GetLocalName() == name;
}

// The step alone of a relative path (self::x, ., a name), or null.
const Xpath::CStepExpr* OnlyStep(const Xpath::CExpr* expr) {
  auto* path = ExprAs<Xpath::CPathExpr>(expr);
  if (!path || path->GetStart() || path->GetSteps().size() != 1) return nullptr;
  const Xpath::CStepExpr* step = path->GetSteps()[0].Get();
  return step->GetPredicates().empty() ? step : nullptr;
}

// self::T without predicates: T as the test of the context node.
const Xpath::CNodeTest* SelfTest(const Xpath::CExpr* expr) {
  const Xpath::CStepExpr* step = OnlyStep(expr);
  return step && step->GetAxisCode() == Xpath::CAxis::Self ? step->GetNodeTest().Get() : nullptr;
}

bool IsContextNode(const Xpath::CExpr* expr) {
  const Xpath::CNodeTest* test = SelfTest(expr);
  return test && test->GetKind() == Xpath::CNodeTest::Node;
}

enum EName { LocalName, QualifiedName, NamespaceUri };

// local-name(), name(.) and namespace-uri() of the context node: which
// name, or false for any other expression.
bool IsNameOfContextNode(const Xpath::CExpr* expr, EName& name) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (!call || !call->GetCore()) return false;
  const std::vector<XInterface<Xpath::CExpr>>& arguments = call->GetArguments();
  if (arguments.size() > 1 || (arguments.size() == 1 && !IsContextNode(arguments[0].Get()))) return false;
  const Core::String& function = call->GetLocalName();
  if (function == u"local-name") name = LocalName;
  else if (function == u"name") name = QualifiedName;
  else if (function == u"namespace-uri") name = NamespaceUri;
  else return false;
  return true;
}

Core::StringView NameOf(const Dom::CNode* node, EName name) {
  switch (name) {
  case LocalName: return XpathLocalName(node);
  case QualifiedName: return XpathName(node);
  default: return node->NamespaceUriView();
  }
}

// What the plan pass gives the conditions it makes.
struct CPlanInputs {
  Xpath::CFunctionLibrary* functions;
  CContext* constants;
};

void SettleSite(COperandSite& site, const Xpath::CExpr* operand, const CPlanInputs& inputs) {
  site.Settle(DependenceOf(operand, inputs.functions), ReadsVariables(operand, inputs.functions));
}

class CNameComparison final : public CNodeCondition {
public:
  CNameComparison(EName name, bool equal, bool nameFirst, const Xpath::CExpr* other, const CPlanInputs& inputs)
      : m_name(name), m_equal(equal), m_nameFirst(nameFirst), m_other(other),
        m_literal(ExprAs<CLiteralExpr>(other)) {
    SettleSite(m_site, other, inputs);
  }

  bool Test(CContext* context, const Dom::CNode* node) const override {
    Core::StringView name = NameOf(node, m_name);
    if (m_literal) return (name == m_literal->GetText()) == m_equal;
    bool kept;
    XInterface<CValue> value = m_site.Evaluate(m_other, context, kept);
    if (value->GetType() == CValue::StringType) {
      return (name == static_cast<const Xpath::CStringValue&>(*value).GetText()) == m_equal;
    }
    // Numbers, booleans and node sets compare by their own rules.
    XInterface<CValue> named = new Xpath::CStringValue(Core::String(name));
    int32_t op = m_equal ? CompareEqual : CompareNotEqual;
    CEvaluationCache* cache = context->GetEvaluationCache();
    return m_nameFirst ? CompareValues(context, op, *named, *value, cache, false, kept)
                       : CompareValues(context, op, *value, *named, cache, kept, false);
  }

private:
  EName m_name;
  bool m_equal;
  bool m_nameFirst;
  const Xpath::CExpr* m_other;
  const CLiteralExpr* m_literal;
  COperandSite m_site;
};

class CSelfCondition final : public CNodeCondition {
public:
  explicit CSelfCondition(const Xpath::CNodeTest* test) : m_test(test) {}
  bool Test(CContext* context, const Dom::CNode* node) const override { return m_test->Match(context, node); }

private:
  const Xpath::CNodeTest* m_test;
};

class CNotCondition final : public CNodeCondition {
public:
  explicit CNotCondition(std::unique_ptr<CNodeCondition> operand) : m_operand(std::move(operand)) {}
  bool Test(CContext* context, const Dom::CNode* node) const override { return !m_operand->Test(context, node); }

private:
  std::unique_ptr<CNodeCondition> m_operand;
};

class CLogicalCondition final : public CNodeCondition {
public:
  CLogicalCondition(bool isAnd, std::unique_ptr<CNodeCondition> left, std::unique_ptr<CNodeCondition> right)
      : m_and(isAnd), m_left(std::move(left)), m_right(std::move(right)) {}
  bool Test(CContext* context, const Dom::CNode* node) const override {
    // The right operand only when the left one leaves the answer open.
    return m_left->Test(context, node) == m_and ? m_right->Test(context, node) : !m_and;
  }

private:
  bool m_and;
  std::unique_ptr<CNodeCondition> m_left;
  std::unique_ptr<CNodeCondition> m_right;
};

// Deeper shapes than this are left to the general evaluation, which walks
// long chains without recursion.
constexpr int MaxDepth = 32;

// ---- steps of the context node ----------------------------------------------

// A child or attribute step without predicates, walked from the node in
// place, in document order, as its axis gives it.
struct CLocalStep {
  enum EAxis : uint8_t { Child, Attribute, Self };
  const Xpath::CNodeTest* test;
  EAxis axis;

  // True when visit(node) is true for a node of the step; the walk stops there.
  template <class F>
  bool Any(CContext* context, const Dom::CNode* node, F visit) const {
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

// A child, attribute or self step (. among them) without predicates.
bool LocalStepOf(const Xpath::CExpr* expr, CLocalStep& out) {
  const Xpath::CStepExpr* step = OnlyStep(expr);
  if (!step) return false;
  switch (step->GetAxisCode()) {
  case Xpath::CAxis::Child: out = {step->GetNodeTest().Get(), CLocalStep::Child}; return true;
  case Xpath::CAxis::Attribute: out = {step->GetNodeTest().Get(), CLocalStep::Attribute}; return true;
  case Xpath::CAxis::Self: out = {step->GetNodeTest().Get(), CLocalStep::Self}; return true;
  default: return false;
  }
}

class CExistsCondition final : public CNodeCondition {
public:
  explicit CExistsCondition(CLocalStep step) : m_step(step) {}
  bool Test(CContext* context, const Dom::CNode* node) const override {
    return m_step.Any(context, node, [](const Dom::CNode*) { return true; });
  }

private:
  CLocalStep m_step;
};

// string(step) as a boolean: the first node's string value is not empty.
class CFirstStringCondition final : public CNodeCondition {
public:
  explicit CFirstStringCondition(CLocalStep step) : m_step(step) {}
  bool Test(CContext* context, const Dom::CNode* node) const override {
    bool result = false;
    Core::String scratch;
    m_step.Any(context, node, [&](const Dom::CNode* first) {
      result = !Xpath::CValueConverter::NodeToStringView(first, scratch).empty();
      return true;
    });
    return result;
  }

private:
  CLocalStep m_step;
};

// True when one node of the step compares with the value so (op with the
// step on the left). Strings compare as strings under = and !=, as numbers
// otherwise (number is then the text's); numbers always as numbers.
bool StepMatches(const CLocalStep& step, CContext* context, const Dom::CNode* node, int32_t op, bool isText,
                 Core::StringView text, Xpath::CNumber number) {
  Core::String scratch;
  if (isText && op <= CompareNotEqual) {
    bool equal = op == CompareEqual;
    return step.Any(context, node, [&](const Dom::CNode* item) {
      return (Xpath::CValueConverter::NodeToStringView(item, scratch) == text) == equal;
    });
  }
  return step.Any(context, node, [&](const Dom::CNode* item) {
    return CompareNumbers(op, Xpath::CValueConverter::StringToNumber(Xpath::CValueConverter::NodeToStringView(item, scratch)), number);
  });
}

// A node set compared with a string literal or a constant number.
class CStepValueCondition final : public CNodeCondition {
public:
  // op with the step on the left.
  CStepValueCondition(CLocalStep step, int32_t op, const CLiteralExpr* literal, Xpath::CNumber number)
      : m_step(step), m_op(op), m_literal(literal),
        m_number(literal ? Xpath::CValueConverter::StringToNumber(literal->GetText()) : number) {}

  bool Test(CContext* context, const Dom::CNode* node) const override {
    return StepMatches(m_step, context, node, m_op, m_literal != nullptr,
                       m_literal ? Core::StringView(m_literal->GetText()) : Core::StringView(), m_number);
  }

private:
  CLocalStep m_step;
  int32_t m_op;
  const CLiteralExpr* m_literal;
  Xpath::CNumber m_number;
};

// A fixed operand as a comparison reads it.
struct COperand {
  enum EKind : int8_t { Text, Number, Boolean };
  EKind kind = Text;
  bool boolean = false;
  Core::String text;
  Xpath::CNumber number;
};

// An operand compared by op as its type tells; false for a value that takes
// the general comparison.
bool ReadOperand(CContext* context, int32_t op, const CValue& value, COperand& out) {
  switch (value.GetType()) {
  case CValue::NodeSetType: {
    // One node compares as its string value does; any other count takes
    // the general comparison.
    Xpath::CNodeSet* nodes = value.GetNodeSet();
    if (!nodes || nodes->MayRaise() || nodes->GetCount() != 1) return false;
    Dom::XNode node = nodes->GetFirstNode();
    Core::String scratch;
    out.text = Core::String(Xpath::CValueConverter::NodeToStringView(node.Get(), scratch));
    if (op > CompareNotEqual) out.number = Xpath::CValueConverter::StringToNumber(out.text);
    return true;
  }
  case CValue::BooleanType:
    out.kind = COperand::Boolean;
    out.boolean = value.GetBoolean();
    return true;
  case CValue::NumberType:
    out.kind = COperand::Number;
    out.number = value.GetNumber();
    return true;
  case CValue::StringType:
    out.text = value.GetString();
    // = and != compare text with text.
    if (op > CompareNotEqual) out.number = Xpath::CValueConverter::StringToNumber(out.text);
    return true;
  default: {
    Xpath::CXpathImplementation* host = context->GetXpathImplementation();
    Xpath::CValueCompareExtension* compare = host ? host->GetValueCompareExtension() : nullptr;
    return compare && compare->ComparesAsText(context, op, value, out.text, out.number);
  }
  }
}

// A node set compared with an operand whose value is the same all through
// one evaluation of the enclosing expression (a variable, arithmetic over
// variables and literals). The operand is read once per evaluation, by the
// serial of its cache, and compared by its type: a string or a value the
// host compares as a string as above, a number as a number, a boolean with
// whether the step is empty. Node sets and values the host compares its
// own way take the general comparison.
class CStepOperandCondition final : public CNodeCondition {
public:
  CStepOperandCondition(CLocalStep step, int32_t op, bool stepFirst, const Xpath::CExpr* subject,
                        const Xpath::CExpr* other, const CPlanInputs& inputs)
      : m_step(step), m_op(op), m_stepFirst(stepFirst), m_subject(subject), m_other(other) {
    SettleSite(m_site, other, inputs);
  }

  bool Test(CContext* context, const Dom::CNode* node) const override {
    CEvaluationCache* cache = context->GetEvaluationCache();
    if (cache && cache->GetSerial() == m_serial) return Compare(context, node, m_operand);
    COperand fresh;
    XInterface<CValue> value;
    bool kept;
    const COperand* operand = ReadNow(context, fresh, value, kept);
    return operand ? Compare(context, node, *operand) : CompareGenerally(context, node, *value, kept);
  }

private:
  // The operand evaluated now and read into fresh, or null with its value
  // when it takes the general comparison. Kept values come from the cache
  // and stay for its whole life; whatever this evaluation made of them may
  // stay as long, so the operand is read once per evaluation. It is stored
  // only once evaluated, as evaluating it the first time may have run this
  // same condition for another evaluation.
  const COperand* ReadNow(CContext* context, COperand& fresh, XInterface<CValue>& value, bool& kept) const {
    value = m_site.Evaluate(m_other, context, kept);
    if (!ReadOperand(context, m_op, *value, fresh)) return nullptr;
    if (!kept) return &fresh;
    m_operand = std::move(fresh);
    m_serial = context->GetEvaluationCache()->GetSerial();
    return &m_operand;
  }

  bool Compare(CContext* context, const Dom::CNode* node, const COperand& operand) const {
    if (operand.kind == COperand::Boolean) {
      bool any = m_step.Any(context, node, [](const Dom::CNode*) { return true; });
      if (m_op <= CompareNotEqual) return (any == operand.boolean) == (m_op == CompareEqual);
      return CompareNumbers(m_op, Xpath::CNumber(any ? 1 : 0), Xpath::CNumber(operand.boolean ? 1 : 0));
    }
    return StepMatches(m_step, context, node, m_op, operand.kind == COperand::Text, operand.text, operand.number);
  }

  bool CompareGenerally(CContext* context, const Dom::CNode* node, const CValue& value, bool kept) const {
    // The walks that test in place keep the context on the node tested.
    XInterface<CContext> own;
    if (context->GetNode().Get() != node) own = new CContext(context, Dom::XNode(const_cast<Dom::CNode*>(node)));
    XInterface<CValue> nodes = m_subject->Evaluate(own ? own.Get() : context);
    CEvaluationCache* cache = context->GetEvaluationCache();
    return m_stepFirst ? CompareValues(context, m_op, *nodes, value, cache, false, kept)
                       : CompareValues(context, Mirror(m_op), value, *nodes, cache, kept, false);
  }

  CLocalStep m_step;
  int32_t m_op;  // with the step on the left
  bool m_stepFirst;
  const Xpath::CExpr* m_subject;
  const Xpath::CExpr* m_other;
  COperandSite m_site;
  // The operand as read in the evaluation of the cache whose serial is
  // m_serial: a run-time cache, shared by the nodes one walk tests.
  mutable uint64_t m_serial = 0;  // of the cache m_operand was read from; 0 for none
  mutable COperand m_operand;
};

class CCountCondition final : public CNodeCondition {
public:
  // op with the count on the left.
  CCountCondition(CLocalStep step, int32_t op, Xpath::CNumber number) : m_step(step), m_op(op), m_number(number) {}
  bool Test(CContext* context, const Dom::CNode* node) const override {
    int32_t count = 0;
    m_step.Any(context, node, [&](const Dom::CNode*) {
      ++count;
      return false;
    });
    return CompareNumbers(m_op, Xpath::CNumber(count), m_number);
  }

private:
  CLocalStep m_step;
  int32_t m_op;
  Xpath::CNumber m_number;
};

// position() or last() compared with a constant number.
class CContextNumberCondition final : public CNodeCondition {
public:
  // op with the call on the left.
  CContextNumberCondition(bool size, int32_t op, Xpath::CNumber number) : m_size(size), m_op(op), m_number(number) {}
  bool Test(CContext* context, const Dom::CNode*) const override {
    int32_t value = m_size ? context->GetSize() : context->GetPosition();
    return CompareNumbers(m_op, Xpath::CNumber(value), m_number);
  }

private:
  bool m_size;
  int32_t m_op;
  Xpath::CNumber m_number;
};

// A constant, evaluated once by the plan. A whole predicate that is a
// number keeps the node at that position; any other value converts to a
// boolean. A constant whose evaluation failed is evaluated at each test, so
// that it fails there.
class CConstantCondition final : public CNodeCondition {
public:
  CConstantCondition(const Xpath::CExpr* expr, bool positional, CContext* constants)
      : m_expr(expr), m_positional(positional) {
    if (!constants) return;
    try {
      XInterface<CValue> value = expr->Evaluate(constants);
      if (positional && value->GetType() == CValue::NumberType) {
        m_number = value->GetNumber();
        m_state = Position;
      } else {
        m_state = Xpath::CValueConverter(constants).ToBoolean(*value) ? True : False;
      }
    } catch (const Core::IException&) {
      m_state = Unknown;
    }
  }
  bool Test(CContext* context, const Dom::CNode*) const override {
    switch (m_state) {
    case True: return true;
    case False: return false;
    case Position: return m_number == Xpath::CNumber(context->GetPosition());
    case Unknown: break;
    }
    XInterface<CValue> value = m_expr->Evaluate(context);
    if (m_positional && value->GetType() == CValue::NumberType) {
      return value->GetNumber() == Xpath::CNumber(context->GetPosition());
    }
    return Xpath::CValueConverter(context).ToBoolean(*value);
  }

private:
  enum EState : uint8_t { Unknown, True, False, Position };
  const Xpath::CExpr* m_expr;
  bool m_positional;
  EState m_state = Unknown;
  Xpath::CNumber m_number;
};

// position() or last() without arguments: which, or false for another
// expression.
bool IsContextNumberCall(const Xpath::CExpr* expr, bool& size) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (!call || !call->GetCore() || !call->GetArguments().empty()) return false;
  ECoreContext reads = call->GetCore()->context;
  size = reads == ECoreContext::Size;
  return size || reads == ECoreContext::Position;
}

// count(step) for a local step.
bool IsLocalCount(const Xpath::CExpr* expr, CLocalStep& step) {
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  return IsCoreCall(call, u"count", 1) && LocalStepOf(call->GetArguments()[0].Get(), step);
}

// A comparison of a local step, count(step), position() or last() with a
// literal or a constant number (either side), or null.
std::unique_ptr<CNodeCondition> ComparisonOf(const CBinaryExpr* binary, int32_t op, const CPlanInputs& inputs,
                                             CIndexKey* key) {
  for (int side = 0; side < 2; ++side) {
    const Xpath::CExpr* subject = side == 0 ? binary->GetLeft().Get() : binary->GetRight().Get();
    const Xpath::CExpr* other = side == 0 ? binary->GetRight().Get() : binary->GetLeft().Get();
    int32_t ordered = side == 0 ? op : Mirror(op);
    auto* literal = ExprAs<CLiteralExpr>(other);
    Xpath::CNumber number;
    CLocalStep step;
    if (!literal && !IsConstantNumber(other, number)) {
      if (DependenceOf(other) <= ContextFree && LocalStepOf(subject, step)) {
        // @name = operand with a name without prefix: the attributes it
        // keeps are found by their value.
        if (key && ordered == CompareEqual && step.axis == CLocalStep::Attribute && IsUnprefixedName(step.test)) {
          key->kind = CIndexKey::AttributeValue;
          key->attribute = step.test;
          key->operand = other;
          SettleSite(key->site, other, inputs);
        }
        return std::make_unique<CStepOperandCondition>(step, ordered, side == 0, subject, other, inputs);
      }
      continue;
    }
    if (LocalStepOf(subject, step)) return std::make_unique<CStepValueCondition>(step, ordered, literal, number);
    if (literal) number = Xpath::CValueConverter::StringToNumber(literal->GetText());
    if (IsLocalCount(subject, step)) return std::make_unique<CCountCondition>(step, ordered, number);
    bool size;
    if (IsContextNumberCall(subject, size)) return std::make_unique<CContextNumberCondition>(size, ordered, number);
  }
  return nullptr;
}

// key: for a whole predicate only.
std::unique_ptr<CNodeCondition> ConditionOf(const Xpath::CExpr* expr, int depth, const CPlanInputs& inputs,
                                            CIndexKey* key) {
  if (depth > MaxDepth) return nullptr;
  if (auto* equality = ExprAs<CEqualityExpr>(expr)) {
    EName name;
    bool equal = equality->GetCode() == CompareEqual;
    for (int side = 0; side < 2; ++side) {
      const Xpath::CExpr* named = side == 0 ? equality->GetLeft().Get() : equality->GetRight().Get();
      const Xpath::CExpr* other = side == 0 ? equality->GetRight().Get() : equality->GetLeft().Get();
      if (!IsNameOfContextNode(named, name)) continue;
      // local-name() = operand: the elements it keeps are found by their
      // local name.
      if (key && name == LocalName && equal) {
        key->kind = CIndexKey::LocalName;
        key->operand = other;
        if (auto* literal = ExprAs<CLiteralExpr>(other)) key->literal = &literal->GetText();
        SettleSite(key->site, other, inputs);
      }
      return std::make_unique<CNameComparison>(name, equal, side == 0, other, inputs);
    }
  }
  // A whole predicate that is a constant number is a position, which the
  // general evaluation compares without reading the node.
  Xpath::CNumber position;
  if (IsConstantExpr(expr) && (depth > 0 || !IsConstantNumber(expr, position))) {
    return std::make_unique<CConstantCondition>(expr, depth == 0, inputs.constants);
  }
  if (auto* equality = ExprAs<CEqualityExpr>(expr)) return ComparisonOf(equality, equality->GetCode(), inputs, key);
  if (auto* relational = ExprAs<CRelationalExpr>(expr)) {
    return ComparisonOf(relational, relational->GetCode(), inputs, nullptr);
  }
  if (const Xpath::CNodeTest* test = SelfTest(expr)) return std::make_unique<CSelfCondition>(test);
  CLocalStep step;
  if (LocalStepOf(expr, step)) return std::make_unique<CExistsCondition>(step);
  auto* call = ExprAs<CFunctionCallExpr>(expr);
  if (IsCoreCall(call, u"string", 1) && LocalStepOf(call->GetArguments()[0].Get(), step)) {
    return std::make_unique<CFirstStringCondition>(step);
  }
  if (IsCoreCall(call, u"not", 1) || IsCoreCall(call, u"boolean", 1)) {
    std::unique_ptr<CNodeCondition> operand = ConditionOf(call->GetArguments()[0].Get(), depth + 1, inputs, nullptr);
    if (!operand || call->GetLocalName() == u"boolean") return operand;
    return std::make_unique<CNotCondition>(std::move(operand));
  }
  bool isAnd = expr->GetKind() == Xpath::CExpr::EKind::And;
  if (isAnd || expr->GetKind() == Xpath::CExpr::EKind::Or) {
    auto* binary = static_cast<const CBinaryExpr*>(expr);
    std::unique_ptr<CNodeCondition> left = ConditionOf(binary->GetLeft().Get(), depth + 1, inputs, nullptr);
    if (!left) return nullptr;
    std::unique_ptr<CNodeCondition> right = ConditionOf(binary->GetRight().Get(), depth + 1, inputs, nullptr);
    if (!right) return nullptr;
    return std::make_unique<CLogicalCondition>(isAnd, std::move(left), std::move(right));
  }
  return nullptr;
}

} // namespace

std::unique_ptr<CNodeCondition> CNodeCondition::Of(const Xpath::CExpr* expr, Xpath::CFunctionLibrary* functions,
                                                   CContext* constants, CIndexKey* key) {
  if (key) *key = CIndexKey();
  return ConditionOf(expr, 0, CPlanInputs{functions, constants}, key);
}

bool ReadKey(const CIndexKey& key, CContext* context, Core::String& text) {
  if (key.literal) {
    text = *key.literal;
    return !text.empty();
  }
  // A local name read once must be the same for every node.
  if (key.kind == CIndexKey::LocalName && key.site.GetDependence() > ContextFree) return false;
  try {
    XInterface<CValue> value = key.site.Evaluate(key.operand, context);
    if (key.kind == CIndexKey::LocalName) {
      if (value->GetType() != CValue::StringType) return false;
      text = static_cast<const Xpath::CStringValue&>(*value).GetText();
      return !text.empty();
    }
    COperand operand;
    if (!ReadOperand(context, CompareEqual, *value, operand) || operand.kind != COperand::Text) return false;
    text = std::move(operand.text);
    return true;
  } catch (const Xpath::CXpathException&) {
    return false;
  }
}

} // namespace XpathPrivate
