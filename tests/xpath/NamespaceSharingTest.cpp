// Elements that declare nothing share the namespace scope of the element that
// declared them, yet each element has namespace nodes of its own: paths
// through the namespace axis from several elements reach as many nodes, each
// with its element as parent, ordered after the element and before its
// attributes.
#include "xpath/support/EvalFixture.h"

namespace {

class SharedNamespaceNodes : public XpathTest::CEvalFixture {};

TEST_F(SharedNamespaceNodes, EachElementHasItsOwnNamespaceNodes) {
  Load(u"<r xmlns:p='urn:p'><a x='1'/><b><c xmlns:q='urn:q'/></b></r>");
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/r/*/namespace::*", "ns:xml ns:p ns:xml ns:p"},
      {u"count(/r/*/namespace::*)", "number 4"},
      {u"count(//*/namespace::*)", "number 9"},
      {u"count(//namespace::xml)", "number 4"},
      {u"count(//namespace::*/..)", "number 4"},
      {u"count(/r/*/namespace::* | /r/namespace::*)", "number 6"},
      {u"count(/r/a/namespace::p | /r/b/namespace::p)", "number 2"},
      {u"count(/r/a/namespace::p | /r/a/namespace::*)", "number 2"},
      {u"boolean(/r/*/namespace::p)", "boolean true"},
      {u"name(/r/b/namespace::p/..)", "string b"},
      {u"count(//c/namespace::*/ancestor::*)", "number 3"},
      {u"count(/r/a/namespace::*/following::*)", "number 2"},
      {u"count(/r/b/namespace::*/preceding::*)", "number 1"},
      {u"/r/a/@x | /r/b/namespace::p | /r/a/namespace::* | /r/a | /r/b", "a ns:xml ns:p @x b ns:p"},
      {u"(/r/a/@x | /r/a/namespace::p)[1]", "ns:p"},
      {u"(//namespace::p)[last()]/..", "c"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

} // namespace
