// Two calls of a function whose string names a node, compared with = or !=,
// compare the nodes without making the strings; an argument that is no node
// set leaves the comparison to the strings, as the function makes them.
#include <gtest/gtest.h>

#include "xpath/Function.h"
#include "xpath/support/EvalFixture.h"

namespace {

using Core::XInterface;

// name(n?): a string that names the first node of n (the context node
// without n), "" for an empty set, "bad" for an argument that is no node
// set; each call counted.
class CNamingLibrary final : public Xpath::CFunctionLibrary {
public:
  class CNameFunction final : public Xpath::CFunction {
  public:
    explicit CNameFunction(int& calls) : m_calls(calls) {}
    XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context, const Xpath::CArgumentList& arguments) override {
      ++m_calls;
      if (!arguments.empty() && arguments[0]->GetType() != Xpath::CValue::NodeSetType)
        return new Xpath::CStringValue(u"bad");
      Dom::XNode node = arguments.empty() ? context->GetNode() : arguments[0]->GetNodeSet()->GetFirstNode();
      if (!node) return new Xpath::CStringValue(Core::String());
      std::string text = std::to_string(node->GetDocumentNumber()) + "-" + std::to_string(node->GetOrderKey()) +
                         (node->GetNodeType() == Dom::NAMESPACE_NODE ? "n" : "");
      return new Xpath::CStringValue(Core::FromUtf8(text));
    }

  private:
    int& m_calls;
  };

  bool HasFunction(Core::StringView uri, Core::StringView name) override {
    return m_core->HasFunction(uri, name) || (uri.empty() && name == u"id-of");
  }
  XInterface<Xpath::CFunction> GetFunction(Core::StringView uri, Core::StringView name) override {
    if (uri.empty() && name == u"id-of") return m_function;
    return m_core->GetFunction(uri, name);
  }
  bool NamesNode(Core::StringView uri, Core::StringView name) override { return uri.empty() && name == u"id-of"; }

  int calls = 0;

private:
  XInterface<Xpath::CFunctionLibrary> m_core{new Xpath::CCoreFunctionLibrary()};
  XInterface<CNameFunction> m_function{new CNameFunction(calls)};
};

class NamedNodeComparison : public XpathTest::CEvalFixture {
protected:
  NamedNodeComparison() {
    m_host.SetFunctionLibrary(m_library.Get());
    Load(u"<r xmlns:p='urn:p' a='1' b='2'><e a='3'/><e/></r>");
  }

  XInterface<CNamingLibrary> m_library{new CNamingLibrary()};
};

TEST_F(NamedNodeComparison, NodesAreComparedWithoutTheirStrings) {
  struct {
    const char16_t* road;
    const char16_t* strings;
  } cases[] = {
      {u"id-of() = id-of(.)", u"string(id-of()) = string(id-of(.))"},
      {u"id-of(r) = id-of(r/e[1]/..)", u"string(id-of(r)) = string(id-of(r/e[1]/..))"},
      {u"id-of(r) != id-of(r/e)", u"string(id-of(r)) != string(id-of(r/e))"},
      {u"id-of(r/@a) = id-of(r/@*)", u"string(id-of(r/@a)) = string(id-of(r/@*))"},
      {u"id-of(r/@b) = id-of(r/@*)", u"string(id-of(r/@b)) = string(id-of(r/@*))"},
      {u"id-of(/..) = id-of(r/x)", u"string(id-of(/..)) = string(id-of(r/x))"},
      {u"id-of(/..) != id-of(r)", u"string(id-of(/..)) != string(id-of(r))"},
      {u"id-of(r/x) = id-of()", u"string(id-of(r/x)) = string(id-of())"},
      {u"id-of(r/namespace::p) = id-of(r)", u"string(id-of(r/namespace::p)) = string(id-of(r))"},
      {u"id-of(r/namespace::p) = id-of(r/namespace::*[name() = 'p'])",
       u"string(id-of(r/namespace::p)) = string(id-of(r/namespace::*[name() = 'p']))"},
      {u"count(r/e[id-of() = id-of(../e[1])])", u"count(r/e[string(id-of()) = string(id-of(../e[1]))])"},
  };
  for (const auto& c : cases) {
    m_library->calls = 0;
    std::string road = Eval(c.road);
    EXPECT_EQ(m_library->calls, 0) << Core::ToUtf8(c.road);
    EXPECT_EQ(road, Eval(c.strings)) << Core::ToUtf8(c.road);
  }
}

TEST_F(NamedNodeComparison, AnArgumentThatIsNoNodeSetComparesStrings) {
  m_library->calls = 0;
  EXPECT_EQ(Eval(u"id-of('x') = id-of(1)"), "boolean true");
  EXPECT_EQ(m_library->calls, 2);
  m_library->calls = 0;
  EXPECT_EQ(Eval(u"id-of(r) != id-of('x')"), "boolean true");
  EXPECT_EQ(m_library->calls, 2);
  // A chain compares a boolean with the last call: strings again.
  EXPECT_EQ(Eval(u"id-of() = id-of() = id-of()"), Eval(u"(string(id-of()) = string(id-of())) = string(id-of())"));
}

} // namespace
