/*
 * Supplies the XPath implementation for XSLT runs, with two tables keyed by value type: one for
 * conversions to boolean, number and string, and one for comparisons. Result tree fragments are
 * recognised first and answered from their event recording. A registered type's extension is tried
 * next. Other values fall back to their own accessors for conversion, while comparisons treat
 * script objects by text or number and throw for anything else. MakeXpathImplementation builds the
 * implementation over the owning factory's node array factory.
 */
#include "xslt/processor/PrivateXpathImplementation.h"

#include "xml/tree/Dom.h"
#include "xpath/Comparison.h"
#include "xpath/NodeSet.h"
#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xslt/run/output/ResultTreeFragment.h"
#include "xslt/base/PendingServices.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

// ---- conversions --------------------------------------------------------

void CPrivateValueConvertExtension::AddType(int32_t type, Xpath::CValueConvertExtension* extension) {
  // A registration for the fragment type is ignored, so fragments keep the handling below. A
  // second registration for any other type replaces the first.
  if (type == Xpath::CValue::ResultTreeFragmentType) return;
  m_types[type] = extension;
}

Xpath::CValueConvertExtension* CPrivateValueConvertExtension::Find(int32_t type) const {
  auto it = m_types.find(type);
  return it == m_types.end() ? nullptr : it->second.Get();
}

bool CPrivateValueConvertExtension::ToBoolean(Xpath::CContext* context, const Xpath::CValue& value) {
  // A fragment is true whatever its recording holds, even when it has no text at all.
  if (CResultTreeFragmentValue::From(value)) return true;
  if (auto* extension = Find(value.GetType())) return extension->ToBoolean(context, value);
  return value.GetBoolean();
}

Xpath::CNumber CPrivateValueConvertExtension::ToNumber(Xpath::CContext* context, const Xpath::CValue& value) {
  // A fragment's number and string both come from the recording of its events.
  if (auto* fragment = CResultTreeFragmentValue::From(value)) return fragment->GetRecording().GetNumber();
  if (auto* extension = Find(value.GetType())) return extension->ToNumber(context, value);
  return value.GetNumber();
}

Core::String CPrivateValueConvertExtension::ToString(Xpath::CContext* context, const Xpath::CValue& value) {
  if (auto* fragment = CResultTreeFragmentValue::From(value)) return fragment->GetRecording().GetStringValue();
  if (auto* extension = Find(value.GetType())) return extension->ToString(context, value);
  return value.GetString();
}

// ---- comparisons --------------------------------------------------------

void CPrivateValueCompareExtension::AddType(int32_t type, Xpath::CValueCompareExtension* extension) {
  if (type == Xpath::CValue::ResultTreeFragmentType) return;
  m_types[type] = extension;
}

Xpath::CValueCompareExtension* CPrivateValueCompareExtension::Find(int32_t type) const {
  auto it = m_types.find(type);
  return it == m_types.end() ? nullptr : it->second.Get();
}

// = and != compare the texts unit for unit. Every other operator converts both sides with
// StringToNumber and is false if either is NaN. Example: "10" < "9" compares 10 with 9 and is
// false, and "abc" < "9" is false because abc gives NaN.
bool CPrivateValueCompareExtension::CompareStrings(int32_t op, Core::StringView left, Core::StringView right) {
  switch (op) {
  case Xpath::CompareEqual:
    return left == right;
  case Xpath::CompareNotEqual:
    return left != right;
  default:
    break;
  }
  Xpath::CNumber a = Xpath::CValueConverter::StringToNumber(left);
  Xpath::CNumber b = Xpath::CValueConverter::StringToNumber(right);
  if (a.IsNaN() || b.IsNaN()) return false;
  double x = a.GetValue(), y = b.GetValue();
  switch (op) {
  case Xpath::CompareLess:
    return x < y;
  case Xpath::CompareGreater:
    return x > y;
  case Xpath::CompareLessOrEqual:
    return x <= y;
  case Xpath::CompareGreaterOrEqual:
    return x >= y;
  default:
    // An operator outside the four ordering ones gives false rather than throwing.
    return false;
  }
}

namespace {

// True when some node's string value compares true with the text; the node
// is the left operand unless nodeOnLeft is false.
bool AnyNode(int32_t op, Xpath::CNodeSet* nodeSet, Core::StringView text, bool nodeOnLeft) {
  // A null node set matches nothing, like an empty one.
  if (!nodeSet) return false;
  // scratch is declared outside the loop and passed to each NodeToStringView call, so one buffer
  // serves every node.
  Core::String scratch;
  // The loop ends when GetNode yields an empty node.
  for (auto it = nodeSet->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
    Core::StringView s = Xpath::CValueConverter::NodeToStringView(node.Get(), scratch);
    // nodeOnLeft keeps the operand order, which matters for the ordering operators: with less and
    // nodeOnLeft false, the test is text < node.
    if (nodeOnLeft ? CPrivateValueCompareExtension::CompareStrings(op, s, text)
                   : CPrivateValueCompareExtension::CompareStrings(op, text, s))
      return true;
  }
  return false;
}

// The same with the value's number against each node's number, for the
// ordering operators.
bool AnyNodeNumber(int32_t op, Xpath::CNodeSet* nodeSet, Xpath::CNumber number, bool nodeOnLeft) {
  if (!nodeSet) return false;
  Core::String scratch;
  for (auto it = nodeSet->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
    // Each node's string value goes through StringToNumber, so a node with text "abc" becomes NaN
    // before CompareNumbers sees it.
    Xpath::CNumber n = Xpath::CValueConverter::StringToNumber(Xpath::CValueConverter::NodeToStringView(node.Get(), scratch));
    if (nodeOnLeft ? Xpath::CompareNumbers(op, n, number) : Xpath::CompareNumbers(op, number, n))
      return true;
  }
  return false;
}

// The nodes against a value that compares as its text for = and != and as
// its number for the ordering operators: a fragment, through what its
// recording keeps, and a script object without comparisons of its own, as
// its accessors answer (as it does with every other operand).
template <class Text, class Number>
bool CompareAsTextOrNumber(int32_t op, Xpath::CNodeSet* nodeSet, Text text, Number number, bool nodeOnLeft) {
  // text and number are callables, so only the form the operator needs is ever computed; = and !=
  // never take the number.
  if (op == Xpath::CompareEqual || op == Xpath::CompareNotEqual)
    return AnyNode(op, nodeSet, text(), nodeOnLeft);
  return AnyNodeNumber(op, nodeSet, number(), nodeOnLeft);
}

bool CompareWithFragment(int32_t op, Xpath::CNodeSet* nodeSet, const CEventRecording& recording, bool nodeOnLeft) {
  return CompareAsTextOrNumber(
      op, nodeSet, [&] { return Core::StringView(recording.GetStringValue()); },
      [&] { return recording.GetNumber(); }, nodeOnLeft);
}

bool CompareWithScriptObject(int32_t op, Xpath::CNodeSet* nodeSet, const Xpath::CValue& value, bool nodeOnLeft) {
  return CompareAsTextOrNumber(
      op, nodeSet, [&] { return value.GetString(); }, [&] { return value.GetNumber(); }, nodeOnLeft);
}

[[noreturn]] void ThrowNotSupported() {
  throw Xpath::CXpathException(Xpath::CXpathException::ComparisonNotSupported);
}

} // namespace

bool CPrivateValueCompareExtension::CompareNodeSetWithValue(Xpath::CContext* context, int32_t op,
                                                            const Xpath::CValue& left, const Xpath::CValue& right) {
  // The node set is the left operand, so nodeOnLeft is true. A fragment is handled first, then the
  // right value's registered extension, then a script object; any other type throws
  // ComparisonNotSupported.
  if (auto* fragment = CResultTreeFragmentValue::From(right))
    return CompareWithFragment(op, left.GetNodeSet(), fragment->GetRecording(), true);
  if (auto* extension = Find(right.GetType())) return extension->CompareNodeSetWithValue(context, op, left, right);
  if (right.GetType() == Xpath::CValue::ScriptObjectType)
    return CompareWithScriptObject(op, left.GetNodeSet(), right, true);
  ThrowNotSupported();
}

bool CPrivateValueCompareExtension::CompareValueWithNodeSet(Xpath::CContext* context, int32_t op,
                                                            const Xpath::CValue& left, const Xpath::CValue& right) {
  // Mirrors CompareNodeSetWithValue with the value on the left and the node set on the right, so
  // nodeOnLeft is false.
  if (auto* fragment = CResultTreeFragmentValue::From(left))
    return CompareWithFragment(op, right.GetNodeSet(), fragment->GetRecording(), false);
  if (auto* extension = Find(left.GetType())) return extension->CompareValueWithNodeSet(context, op, left, right);
  if (left.GetType() == Xpath::CValue::ScriptObjectType)
    return CompareWithScriptObject(op, right.GetNodeSet(), left, false);
  ThrowNotSupported();
}

bool CPrivateValueCompareExtension::ComparesAsText(Xpath::CContext* context, int32_t op, const Xpath::CValue& value,
                                                   Core::String& text, Xpath::CNumber& number) {
  // Unless a registered extension answers, true comes with exactly one out parameter set: text for
  // = and !=, number otherwise. Example: a fragment under < sets only number, from its recording.
  // A value that is neither a fragment, a registered type nor a script object returns false with
  // neither set.
  bool byText = op == Xpath::CompareEqual || op == Xpath::CompareNotEqual;
  if (auto* fragment = CResultTreeFragmentValue::From(value)) {
    if (byText) text = fragment->GetRecording().GetStringValue();
    else number = fragment->GetRecording().GetNumber();
    return true;
  }
  if (auto* extension = Find(value.GetType())) return extension->ComparesAsText(context, op, value, text, number);
  if (value.GetType() != Xpath::CValue::ScriptObjectType) return false;
  if (byText) text = value.GetString();
  else number = value.GetNumber();
  return true;
}

// ---- implementation -----------------------------------------------------

CPrivateXpathImplementation::CPrivateXpathImplementation(Xpath::CNodeArrayFactory* nodeArrayFactory)
    : m_nodeArrayFactory(nodeArrayFactory), m_convert(Core::Make<CPrivateValueConvertExtension>()),
      m_compare(Core::Make<CPrivateValueCompareExtension>()) {}

CPrivateXpathImplementation::~CPrivateXpathImplementation() {
  // In reverse order of creation.
  m_compare = nullptr;
  m_convert = nullptr;
  m_nodeArrayFactory = nullptr;
}

// Either extension may be null, and then only the other table is touched.
void CPrivateXpathImplementation::AddValueType(int32_t type, Xpath::CValueConvertExtension* convert,
                                               Xpath::CValueCompareExtension* compare) {
  if (convert) m_convert->AddType(type, convert);
  if (compare) m_compare->AddType(type, compare);
}

void MakeXpathImplementation(CServiceSlot<Xpath::CXpathImplementation>& slot,
                             Xslt::CXsltImplementation& implementation) {
  // GetNodeArrayFactory creates the node array factory if needed, so this implementation and the
  // owning factory share one.
  auto made = Core::Make<CPrivateXpathImplementation>(implementation.GetNodeArrayFactory());
  // Both slot members point to the one new implementation.
  slot.service = made.Get();
  slot.use = made.Get();
}

} // namespace XsltPrivate
