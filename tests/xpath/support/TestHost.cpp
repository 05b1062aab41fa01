/*
 * Implements the test host's parts: map-backed variable and namespace lookups, a function library
 * that wraps the core library, counts name lookups and adds here(), conversion and comparison
 * extensions that work on a fragment's text, and builders for contexts and node sets.
 * MakeContext(node) first builds a top context that holds every host service and has no iterator,
 * then derives a context for the node from it. CListNodeSet and its iterator count the iterators
 * made and the nodes read, so tests can see how far a consumer walks a set. ElementsNamed walks a
 * subtree in document order without recursion.
 */
#include "xpath/support/TestHost.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/Function.h"
#include "xpath/ValueConverter.h"

namespace XpathTest {

using Core::XInterface;
using Xpath::CValue;

// The key pairs the namespace URI with the local name, so the same local name in two namespaces
// gives two bindings; an unbound name yields null.
XInterface<CValue> CTestVariables::GetValue(Core::StringView namespaceUri, Core::StringView localName) {
  auto it = m_values.find({Core::String(namespaceUri), Core::String(localName)});
  return it == m_values.end() ? nullptr : it->second;
}

// For an undeclared prefix this returns false and leaves namespaceUri untouched.
bool CTestNamespaces::GetNamespaceUri(Core::StringView prefix, Core::String& namespaceUri) {
  auto it = m_uris.find(Core::String(prefix));
  if (it == m_uris.end()) return false;
  namespaceUri = it->second;
  return true;
}

// Ignores the context and the arguments and wraps whatever node SetHere last stored in a one-node
// set.
class CCountingLibrary::CHereFunction final : public Xpath::CFunction {
public:
  XInterface<CValue> Evaluate(Xpath::CContext*, const Xpath::CArgumentList&) override {
    return new Xpath::CNodeSetValue(XInterface<Xpath::CNodeSet>(new XpathPrivate::CSingleNodeSet(node)));
  }
  Dom::XNode document;  // keeps the node's document alive
  Dom::XNode node;
};

CCountingLibrary::CCountingLibrary() : m_core(new Xpath::CCoreFunctionLibrary()), m_here(new CHereFunction()) {}

// The old node is dropped before the old document is replaced, so it is released while its
// document is still held; a null node clears both fields.
void CCountingLibrary::SetHere(const Dom::XNode& node) {
  m_here->node = nullptr;
  m_here->document = node ? node->GetOwnerDocument() : Dom::XNode();
  m_here->node = node;
}

// here() is recognized only with an empty namespace URI; every other name is answered by the core
// library.
bool CCountingLibrary::HasFunction(Core::StringView uri, Core::StringView name) {
  return m_core->HasFunction(uri, name) || (uri.empty() && name == u"here");
}

// The count is keyed by the UTF-8 name and taken before dispatch, so here() and names the core
// library may not know are counted too.
XInterface<Xpath::CFunction> CCountingLibrary::GetFunction(Core::StringView uri, Core::StringView name) {
  ++calls[Core::ToUtf8(name)];
  if (uri.empty() && name == u"here") return m_here;
  return m_core->GetFunction(uri, name);
}

// Only here() can be reported as fixed, and only while fixed is true; every other name, the core
// functions included, is reported as Varying.
Xpath::CFunctionLibrary::EFixedCall CCountingLibrary::GetFixedCall(Core::StringView uri, Core::StringView name) {
  return fixed && uri.empty() && name == u"here" ? FixedNodeSet : Varying;
}

// Every fragment converts to true whatever its text, and each call is counted.
bool CTestConvertExtension::ToBoolean(Xpath::CContext*, const CValue&) {
  ++calls;
  return true;
}

// The value is cast to CTestFragmentValue, and its text goes through the engine's string-to-number
// conversion.
Xpath::CNumber CTestConvertExtension::ToNumber(Xpath::CContext*, const CValue& value) {
  ++calls;
  return Xpath::CValueConverter::StringToNumber(static_cast<const CTestFragmentValue&>(value).GetText());
}

Core::String CTestConvertExtension::ToString(Xpath::CContext*, const CValue& value) {
  ++calls;
  return static_cast<const CTestFragmentValue&>(value).GetText();
}

namespace {

// op 0 is equal, 1 not equal, 2 less, 3 greater, 4 less or equal, and any other code greater or
// equal; texts compare lexicographically, so under op 2 "10" is less than "9".
bool CompareTexts(int32_t op, const Core::String& a, const Core::String& b) {
  int c = a.compare(b);
  switch (op) {
  case 0: return c == 0;
  case 1: return c != 0;
  case 2: return c < 0;
  case 3: return c > 0;
  case 4: return c <= 0;
  default: return c >= 0;
  }
}

// Stops at the first node whose string value satisfies op; an empty node set gives false for every
// op, not-equal included. nodeOnLeft keeps the operand order, so < and > keep their sense when the
// node set is the right operand.
bool AnyNode(const CValue& nodeSet, const Core::String& text, int32_t op, bool nodeOnLeft) {
  XInterface<Xpath::CIterator> it = nodeSet.GetNodeSet()->CreateIterator();
  for (Dom::XNode node = it->GetNode(); node; it->Next(), node = it->GetNode()) {
    Core::String s = node->GetStringValue();
    if (nodeOnLeft ? CompareTexts(op, s, text) : CompareTexts(op, text, s)) return true;
  }
  return false;
}

} // namespace

// The op and the side are recorded before comparing, so tests can check which side the node set
// was passed on.
bool CTestCompareExtension::CompareNodeSetWithValue(Xpath::CContext*, int32_t op, const CValue& left,
                                                    const CValue& right) {
  ++calls;
  lastOp = op;
  lastNodeSetOnLeft = true;
  return AnyNode(left, static_cast<const CTestFragmentValue&>(right).GetText(), op, true);
}

// Here the fragment is the left operand and the node set the right one.
bool CTestCompareExtension::CompareValueWithNodeSet(Xpath::CContext*, int32_t op, const CValue& left,
                                                    const CValue& right) {
  ++calls;
  lastOp = op;
  lastNodeSetOnLeft = false;
  return AnyNode(right, static_cast<const CTestFragmentValue&>(left).GetText(), op, false);
}

CTestImplementation::CTestImplementation()
    : m_factory(Core::Make<Xpath::CBasicNodeArrayFactory>()),
      m_convert(Core::Make<CTestConvertExtension>()),
      m_compare(Core::Make<CTestCompareExtension>()) {}

// The function library stays null until the test calls SetFunctionLibrary.
CTestHost::CTestHost()
    : m_variables(Core::Make<CTestVariables>()),
      m_namespaces(Core::Make<CTestNamespaces>()),
      m_dataSet(Core::Make<CTestDataSet>()),
      m_implementation(Core::Make<CTestImplementation>()) {}

// With a null iterator this gives the top context that MakeContext(node) builds on.
XInterface<Xpath::CContext> CTestHost::MakeContext(Xpath::CIterator* iterator) {
  return Core::Make<Xpath::CContext>(iterator, m_variables.Get(), m_functions.Get(), m_namespaces.Get(),
                                     m_dataSet.Get(), m_implementation.Get());
}

XInterface<Xpath::CContext> CTestHost::MakeContext(const Dom::XNode& node) {
  XInterface<Xpath::CContext> top = MakeContext(static_cast<Xpath::CIterator*>(nullptr));
  return Core::Make<Xpath::CContext>(top.Get(), node);
}

XInterface<Xpath::CNodeSet> CTestHost::MakeNodeSet(const std::vector<Dom::XNode>& nodes) {
  // Nodes are inserted in the caller's order; any ordering or removal of duplicates comes from the
  // array the factory makes over the data set, not from this loop.
  XInterface<Xpath::CNodeArray> array = m_implementation->GetNodeArrayFactory()->CreateNodeArray(m_dataSet.Get());
  for (const Dom::XNode& node : nodes) array->Insert(node);
  return Core::Make<XpathPrivate::CArrayNodeSet>(array.Get());
}

XInterface<CValue> CTestHost::MakeNodeSetValue(const std::vector<Dom::XNode>& nodes) {
  return Core::Make<Xpath::CNodeSetValue>(MakeNodeSet(nodes));
}

namespace {

class CListIterator : public Xpath::CIterator {
public:
  explicit CListIterator(CListNodeSet* set) : m_set(set) {}
  Xpath::CNodeSet* GetNodeSet() override { return m_set.Get(); }
  Dom::XNode GetNode() override {
    // Past the end this returns null without counting, so nodeReads counts only the nodes actually
    // handed out.
    if (m_index >= m_set->Nodes().size()) return nullptr;
    ++m_set->nodeReads;
    return m_set->Nodes()[m_index];
  }
  int32_t GetPosition() override {
    // Positions start at 1 for the first node; past the end the answer is 0.
    return m_index < m_set->Nodes().size() ? static_cast<int32_t>(m_index + 1) : 0;
  }
  void Next() override {
    // Next stops at the end, so calling it again there changes nothing.
    if (m_index < m_set->Nodes().size()) ++m_index;
  }

private:
  XInterface<CListNodeSet> m_set;
  size_t m_index = 0;
};

} // namespace

XInterface<Xpath::CIterator> CListNodeSet::CreateIterator() {
  ++iterators;
  return Core::Make<CListIterator>(this);
}

// Preorder walk: go to the first child when there is one, otherwise climb until a node with a next
// sibling is found. For root containing <a><b/></a><c/>: a and b match, b has no sibling, so the
// walk climbs to a and moves on to c.
std::vector<Dom::XNode> ElementsNamed(const Dom::XNode& root, Core::StringView name) {
  std::vector<Dom::XNode> out;
  Dom::CNode* node = root->FirstChild();
  while (node) {
    if (node->GetNodeType() == Dom::ELEMENT_NODE && (name == u"*" || node->NodeNameView() == name))
      out.emplace_back(node);
    if (Dom::CNode* child = node->FirstChild()) {
      node = child;
      continue;
    }
    while (node && node != root.Get() && !node->NextSibling()) node = node->Parent();
    node = node && node != root.Get() ? node->NextSibling() : nullptr;
  }
  return out;
}

XInterface<CValue> Boolean(bool value) { return Core::Make<Xpath::CBooleanValue>(value); }
XInterface<CValue> Number(double value) { return Core::Make<Xpath::CNumberValue>(Xpath::CNumber(value)); }
XInterface<CValue> String(Core::StringView value) { return Core::Make<Xpath::CStringValue>(Core::String(value)); }
XInterface<CValue> Fragment(Core::StringView text) { return Core::Make<CTestFragmentValue>(Core::String(text)); }

} // namespace XpathTest
