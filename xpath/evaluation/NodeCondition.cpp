#include "xpath/evaluation/NodeCondition.h"

#include "xpath/CoreFunctionTable.h"
#include "xpath/NodeTest.h"
#include "xpath/OperatorExpr.h"
#include "xpath/PathExpr.h"
#include "xpath/PrimaryExpr.h"
#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xpath/evaluation/CompareValues.h"
#include "xpath/evaluation/DocumentIndex.h"
#include "xpath/evaluation/EvaluationCache.h"

namespace XpathPrivate {

using Core::XInterface;
using Xpath::CContext;
using Xpath::CValue;

namespace {

Core::StringView NameOf(const Dom::CNode* node, ENodeName name) {
  switch (name) {
  case ENodeName::Local: return XpathLocalName(node);
  case ENodeName::Qualified: return XpathName(node);
  default: return node->NamespaceUriView();
  }
}

class CNameComparison final : public CNodeCondition {
public:
  CNameComparison(ENodeName name, bool equal, bool nameFirst, const Xpath::CExpr* other, const COperandSite& site)
      : m_name(name), m_equal(equal), m_nameFirst(nameFirst), m_other(other),
        m_literal(ExprAs<CLiteralExpr>(other)), m_site(site) {}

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
  ENodeName m_name;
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
  if (isText && op == CompareEqual && step.axis == CLocalStep::Child && step.plainName) {
    // A parent tested again and again finds its children by string value.
    if (const CChildStringValues* values = FindChildStringValues(node, step.test))
      return HasChildOfStringValue(*values, text);
  }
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
    if (!nodes || nodes->MayRaise()) return false;
    // One walk, as far as a second node, however the set is made.
    XInterface<Xpath::CIterator> it = nodes->CreateIterator();
    Dom::XNode node = it->GetNode();
    if (!node) return false;
    it->Next();
    if (it->GetNode()) return false;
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
                        const Xpath::CExpr* other, const COperandSite& site)
      : m_step(step), m_op(op), m_stepFirst(stepFirst), m_subject(subject), m_other(other), m_site(site) {}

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

// A constant, evaluated once by the plan.
class CConstantCondition final : public CNodeCondition {
public:
  CConstantCondition(const Xpath::CExpr* expr, bool positional, CConstantValue value)
      : m_expr(expr), m_positional(positional), m_value(value) {}
  bool Test(CContext* context, const Dom::CNode*) const override {
    switch (m_value.state) {
    case CConstantValue::True: return true;
    case CConstantValue::False: return false;
    case CConstantValue::Position: return m_value.number == Xpath::CNumber(context->GetPosition());
    case CConstantValue::Unknown: break;
    }
    XInterface<CValue> value = m_expr->Evaluate(context);
    if (m_positional && value->GetType() == CValue::NumberType) {
      return value->GetNumber() == Xpath::CNumber(context->GetPosition());
    }
    return Xpath::CValueConverter(context).ToBoolean(*value);
  }

private:
  const Xpath::CExpr* m_expr;
  bool m_positional;
  CConstantValue m_value;
};

} // namespace

namespace NodeConditions {

XCondition Name(ENodeName name, bool equal, bool nameFirst, const Xpath::CExpr* other, const COperandSite& site) {
  return std::make_unique<CNameComparison>(name, equal, nameFirst, other, site);
}
XCondition Self(const Xpath::CNodeTest* test) { return std::make_unique<CSelfCondition>(test); }
XCondition Not(XCondition operand) { return std::make_unique<CNotCondition>(std::move(operand)); }
XCondition Logical(bool isAnd, XCondition left, XCondition right) {
  return std::make_unique<CLogicalCondition>(isAnd, std::move(left), std::move(right));
}
XCondition Exists(CLocalStep step) { return std::make_unique<CExistsCondition>(step); }
XCondition FirstString(CLocalStep step) { return std::make_unique<CFirstStringCondition>(step); }
XCondition StepValue(CLocalStep step, int32_t op, const Xpath::CExpr* literal, Xpath::CNumber number) {
  return std::make_unique<CStepValueCondition>(step, op, ExprAs<CLiteralExpr>(literal), number);
}
XCondition StepOperand(CLocalStep step, int32_t op, bool stepFirst, const Xpath::CExpr* subject,
                       const Xpath::CExpr* other, const COperandSite& site) {
  return std::make_unique<CStepOperandCondition>(step, op, stepFirst, subject, other, site);
}
XCondition Count(CLocalStep step, int32_t op, Xpath::CNumber number) {
  return std::make_unique<CCountCondition>(step, op, number);
}
XCondition ContextNumber(bool size, int32_t op, Xpath::CNumber number) {
  return std::make_unique<CContextNumberCondition>(size, op, number);
}
XCondition Constant(const Xpath::CExpr* expr, bool positional, CConstantValue value) {
  return std::make_unique<CConstantCondition>(expr, positional, value);
}

} // namespace NodeConditions

bool ReadKey(const CIndexKey& key, CContext* context, Core::String& text) {
  if (key.literal) {
    text = *key.literal;
    // No element has an empty local name; a value may be empty.
    return key.kind != CIndexKey::LocalName || !text.empty();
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

bool FindChildValue(const CIndexKey& key, CContext* context, const Dom::CNode* node, bool& found) {
  // Whether the index answers for node is known before the operand is
  // read: where it declines, the general comparison reads it.
  const CChildStringValues* values = node ? FindChildStringValues(node, key.attribute) : nullptr;
  if (!values) return false;
  Core::String text;
  if (!ReadKey(key, context, text)) return false;
  found = HasChildOfStringValue(*values, text);
  return true;
}

} // namespace XpathPrivate
