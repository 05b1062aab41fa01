/*
 * Converts any XPath value to a boolean, number or string by switching on its type code. The four
 * XPath types are handled here, and every other type goes to the conversion extension reached
 * through the context. The view-returning forms avoid copies where the text already exists, such
 * as a string value's own text or a node's value. Otherwise they build the text in the caller's
 * scratch, so a view stays valid only as long as scratch does.
 */
#include "xpath/ValueConverter.h"

#include "xml/tree/Dom.h"
#include "xpath/NodeSet.h"

namespace Xpath {

namespace {

// Reached only from the default cases, for extension types; m_context must be non-null by then.
CValueConvertExtension* Extension(CContext* context) {
  return context->GetXpathImplementation()->GetValueConvertExtension();
}

// The text of a string value, without a copy when it is the engine's own class.
Core::StringView TextOf(const CValue& value, Core::String& scratch) {
  // The engine's own string class is read in place; any other string type is copied into scratch.
  if (const CStringValue* s = value.AsStringValue()) return s->GetText();
  scratch = value.GetString();
  return scratch;
}

} // namespace

CNumber CValueConverter::StringToNumber(Core::StringView text) {
  CNumber n = CNumber::NaN();
  CNumber::FromString(text, n);
  return n;
}

Core::StringView CValueConverter::NodeToStringView(const Dom::CNode* node, Core::String& scratch) {
  int32_t type = node->GetNodeType();
  // Nodes other than element, document and fragment keep their string value themselves, so it is
  // viewed directly.
  if (type != Dom::ELEMENT_NODE && type != Dom::DOCUMENT_NODE && type != Dom::DOCUMENT_FRAGMENT_NODE) {
    return node->ValueView();
  }
  const Dom::CNode* child = node->FirstChild();
  // A container whose only child is a text node has that text as its value: for <a>12</a> the view
  // is "12" with no copy.
  if (child && !child->NextSibling() && child->GetNodeType() == Dom::TEXT_NODE) return child->ValueView();
  scratch.clear();
  node->AppendStringValue(scratch);
  return scratch;
}

Core::String CValueConverter::NodeToString(const Dom::XNode& node) {
  Core::String text;
  // A null node, which is what an empty set yields, gives the empty string.
  if (node) node->AppendStringValue(text);
  return text;
}

bool CValueConverter::ToBoolean(const CValue& value) const {
  switch (value.GetType()) {
  case CValue::NodeSetType:
    return value.GetNodeSet()->HasNodes();
  case CValue::BooleanType:
    return value.GetBoolean();
  case CValue::NumberType: {
    CNumber n = value.GetNumber();
    // A number is false for +0, -0 and NaN only, so 0.5 is true.
    return !(n.IsPositiveZero() || n.IsNegativeZero() || n.IsNaN());
  }
  case CValue::StringType:
  {
    Core::String scratch;
    return !TextOf(value, scratch).empty();
  }
  default:
    return Extension(m_context)->ToBoolean(m_context, value);
  }
}

CNumber CValueConverter::ToNumber(const CValue& value) const {
  switch (value.GetType()) {
  case CValue::NodeSetType:
    // A node set's number is that of its first node's string value.
    return StringToNumber(ToString(value));
  case CValue::BooleanType:
    return CNumber(value.GetBoolean() ? 1 : 0);
  case CValue::NumberType:
    return value.GetNumber();
  case CValue::StringType:
  {
    Core::String scratch;
    return StringToNumber(TextOf(value, scratch));
  }
  default:
    return Extension(m_context)->ToNumber(m_context, value);
  }
}

Core::StringView CValueConverter::ToStringView(const CValue& value, Core::String& scratch) const {
  switch (value.GetType()) {
  case CValue::NodeSetType: {
    Dom::XNode node = value.GetNodeSet()->GetFirstNode();
    // The node's text lives as long as its document, which the value holds.
    return node ? NodeToStringView(node.Get(), scratch) : Core::StringView();
  }
  case CValue::StringType:
    return TextOf(value, scratch);
  case CValue::NumberType:
    scratch.clear();
    value.GetNumber().AppendTo(scratch);
    return scratch;
  default:
    // Booleans and extension types are converted by ToString and kept in scratch.
    scratch = ToString(value);
    return scratch;
  }
}

Core::String CValueConverter::ToString(const CValue& value) const {
  switch (value.GetType()) {
  case CValue::NodeSetType:
    return NodeToString(value.GetNodeSet()->GetFirstNode());
  case CValue::BooleanType:
    return value.GetBoolean() ? u"true" : u"false";
  case CValue::NumberType:
    return value.GetNumber().ToString();
  case CValue::StringType:
    return value.GetString();
  default:
    return Extension(m_context)->ToString(m_context, value);
  }
}

} // namespace Xpath
