/*
 * Tests three containers: the external parameter list, which keeps every addition in order and
 * holds a reference to each value; the per-call parameter list, which puts its items on a stack
 * shared by nested calls and takes them off when destroyed, finding the older item of a name; and
 * the scoped binding table, where a pushed level hides outer bindings until popped and the later
 * binding in a level wins.
 */
#include <gtest/gtest.h>

#include "xslt/run/context/BindingTable.h"
#include "xslt/run/context/ExternalParamList.h"
#include "xslt/run/context/ParamList.h"

namespace {

Core::XInterface<Xpath::CValue> Text(const char16_t* text) {
  return Core::XInterface<Xpath::CValue>(new Xpath::CStringValue(text));
}

TEST(ExternalParamList, KeepsItemsInOrderOfAddition) {
  Core::XInterface<Xpath::CValue> one = Text(u"1"), two = Text(u"2"), empty = Text(u"v");
  Xslt::CExternalParamList list;
  list.Add(u"p:size", one.Get());
  list.Add(u"urn:x", u"size", two.Get());
  list.Add(u"p:size", two.Get());
  list.Add(u"", empty.Get());  // /P=v
  ASSERT_EQ(list.GetCount(), 4);
  // The test holds one reference and the list one per item, so one, added once, counts 2.
  EXPECT_EQ(one->GetUseCount(), 2);

  struct Case {
    const char16_t* qualifiedName;
    const char16_t* namespaceUri;
    const char16_t* localName;
    Xpath::CValue* value;
  } expected[] = {
      {u"p:size", u"", u"", one.Get()},
      {u"", u"urn:x", u"size", two.Get()},
      {u"p:size", u"", u"", two.Get()},
      {u"", u"", u"", empty.Get()},
  };
  for (int32_t i = 0; i < 4; ++i) {
    // Seeded with stale so the check shows GetItem overwrites the outputs an item has no part for
    // with empty strings.
    Core::String qualifiedName = u"stale", namespaceUri = u"stale", localName = u"stale";
    Xpath::CValue* value = nullptr;
    list.GetItem(i, qualifiedName, namespaceUri, localName, value);
    EXPECT_EQ(qualifiedName, expected[i].qualifiedName) << i;
    EXPECT_EQ(namespaceUri, expected[i].namespaceUri) << i;
    EXPECT_EQ(localName, expected[i].localName) << i;
    EXPECT_EQ(value, expected[i].value) << i;
  }

  Xslt::CExternalParamList copy = list;  // the processor's copy shares the values
  EXPECT_EQ(one->GetUseCount(), 3);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(copy.GetCount(), 4);
  // Clearing the original drops only its references; the copy keeps its own.
  EXPECT_EQ(one->GetUseCount(), 2);
}

TEST(ParamList, OlderItemOfOneNameWins) {
  Core::XInterface<Xpath::CValue> first = Text(u"first"), second = Text(u"second"), other = Text(u"other");
  XsltPrivate::CParamStack stack;
  {
    XsltPrivate::CParamList list(stack);
    list.Add(u"", u"x", first.Get());
    list.Add(u"", u"x", second.Get());
    list.Add(u"urn:n", u"x", other.Get());
    struct Case {
      const char16_t* namespaceUri;
      const char16_t* localName;
      Xpath::CValue* expected;
    } cases[] = {
        {u"", u"x", first.Get()},     {u"urn:n", u"x", other.Get()}, {u"", u"X", nullptr},
        {u"urn:N", u"x", nullptr},    {u"", u"", nullptr},           {u"urn:n", u"", nullptr},
    };
    // Names match exactly and case-sensitively; an empty local name matches nothing.
    for (const Case& c : cases) {
      EXPECT_EQ(list.Find(c.namespaceUri, c.localName), c.expected)
          << Core::ToUtf8(c.namespaceUri) << " " << Core::ToUtf8(c.localName);
    }
    // Use count is 2 while the list lives; after its scope it is 1 and the stack is empty, so the
    // list's destructor releases and pops its items.
    EXPECT_EQ(first->GetUseCount(), 2);
  }
  EXPECT_EQ(first->GetUseCount(), 1);
  EXPECT_TRUE(stack.empty());
}

// The lists of calls nested in one another share the run's stack: a list
// begun before another and filled after it ended, or one filled while
// another on top of it was made and ended, finds its own items only, and
// each takes its own off when it goes.
TEST(ParamList, NestedListsKeepTheirOwnItems) {
  Core::XInterface<Xpath::CValue> a = Text(u"a"), b = Text(u"b"), c = Text(u"c");
  XsltPrivate::CParamStack stack;
  XsltPrivate::CParamList outer(stack);
  // A list made without a stack holds nothing, and Find on it gives null.
  XsltPrivate::CParamList none;
  EXPECT_EQ(none.Find(u"", u"x"), nullptr);
  {
    XsltPrivate::CParamList early(stack);
    // Adding to outer while early sits above it on the stack still files a under outer.
    outer.Add(u"", u"x", a.Get());
  }
  {
    XsltPrivate::CParamList inner(stack);
    inner.Add(u"", u"x", b.Get());
    inner.Add(u"", u"y", c.Get());
    EXPECT_EQ(inner.Find(u"", u"x"), b.Get());
    // a, b and c: the empty early list left nothing behind.
    EXPECT_EQ(stack.size(), 3u);
  }
  outer.Add(u"", u"z", c.Get());
  EXPECT_EQ(outer.GetCount(), 2);
  EXPECT_EQ(outer.Find(u"", u"x"), a.Get());
  EXPECT_EQ(outer.Find(u"", u"y"), nullptr);
  EXPECT_EQ(outer.Find(u"", u"z"), c.Get());
  // Only the test's reference to b remains, so inner's items went when inner ended.
  EXPECT_EQ(b->GetUseCount(), 1);
}

TEST(ScopedBindingTable, InnerScopesHideOuterOnesUntilPopped) {
  XsltPrivate::CScopedBindingTable table;
  table.Add(u"", u"x", 1);
  table.Add(u"urn:n", u"x", 2);
  // PushScope returns the new level; GetScopeEnd counts bindings of all open levels, 2 + 3 = 5.
  EXPECT_EQ(table.PushScope(), 1);
  table.Add(u"", u"x", 10);
  table.Add(u"", u"y", 11);
  table.Add(u"", u"y", 12);
  EXPECT_EQ(table.GetScopeEnd(), 5);

  struct Case {
    const char16_t* namespaceUri;
    const char16_t* localName;
    bool innermostOnly;
    bool found;
    int32_t value;
  } atLevel1[] = {
      {u"", u"x", false, true, 10},     {u"", u"y", false, true, 12},   {u"urn:n", u"x", false, true, 2},
      {u"urn:n", u"x", true, false, -1}, {u"", u"y", true, true, 12},   {u"", u"X", false, false, -1},
      {u"urn:N", u"x", false, false, -1},
  };
  // Unlike CParamList, the later of two bindings of y wins (12), and innermostOnly hides urn:n x,
  // bound only at level 0; a failed Find leaves value at -1.
  for (const Case& c : atLevel1) {
    int32_t value = -1;
    EXPECT_EQ(table.Find(c.namespaceUri, c.localName, value, c.innermostOnly), c.found)
        << Core::ToUtf8(c.localName) << c.innermostOnly;
    EXPECT_EQ(value, c.value) << Core::ToUtf8(c.localName);
  }

  table.PushScope();
  table.PopScope();  // an empty scope leaves level 1 as it was
  EXPECT_EQ(table.GetScopeEnd(), 5);
  table.PopScope();
  EXPECT_EQ(table.GetLevel(), 0);
  EXPECT_EQ(table.GetScopeEnd(), 2);
  int32_t value = -1;
  EXPECT_TRUE(table.Find(u"", u"x", value, false));
  EXPECT_EQ(value, 1);
  // At level 0 the innermost-only flag makes no difference.
  EXPECT_TRUE(table.Find(u"urn:n", u"x", value, true));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(table.Find(u"", u"y", value, false));

  // Bindings added after a pop belong to the scope that is innermost again.
  table.PushScope();
  table.PopScope();
  table.Add(u"", u"z", 3);
  // z joins level 0 after its two bindings, so the end is 3.
  EXPECT_EQ(table.GetScopeEnd(), 3);
}

} // namespace
