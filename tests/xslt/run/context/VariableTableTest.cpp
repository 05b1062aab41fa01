/*
 * Tests for the variable tables: a local table, built over a top-level one, binds values by
 * namespace URI and local name in nested scopes. PushScope opens a scope, Bind adds to the
 * innermost one, and PopScope drops it. GetSnapshot fixes the bindings visible at that moment, and
 * they stay visible through it even after later binds and pops. The last tests check that ended
 * scopes release their values, and that very long chains can be released.
 */
#include <gtest/gtest.h>

#include "xpath/Value.h"
#include "xslt/run/context/VariableTable.h"

namespace {

using XsltPrivate::CTopLevelVariableTable;
using XsltPrivate::CVariableTable;

Core::XInterface<Xpath::CValue> Text(const char16_t* text) { return new Xpath::CStringValue(text); }

// Names the namespace URI before the local name in GetValue, and turns a missing binding into
// "<unbound>" so bound and unbound cases compare as plain strings.
std::u16string Lookup(Xpath::CVariableBindingSet& bindings, const char16_t* name, const char16_t* uri = u"") {
  Core::XInterface<Xpath::CValue> value = bindings.GetValue(uri, name);
  return value ? value->GetString() : u"<unbound>";
}

class VariableTable : public testing::Test {
protected:
  Core::XInterface<CTopLevelVariableTable> globals{new CTopLevelVariableTable()};
  Core::XInterface<CVariableTable> locals{new CVariableTable(globals.Get())};
};

TEST_F(VariableTable, InnerScopesHideAndPopRestores) {
  ASSERT_TRUE(locals->Bind(u"", u"x", Text(u"outer").Get()));
  locals->PushScope();
  EXPECT_EQ(Lookup(*locals, u"x"), u"outer");
  ASSERT_TRUE(locals->Bind(u"", u"x", Text(u"inner").Get()));
  EXPECT_EQ(Lookup(*locals, u"x"), u"inner");
  // The same local name under another namespace URI is another variable, so it is unbound here.
  EXPECT_EQ(Lookup(*locals, u"x", u"urn:other"), u"<unbound>");
  locals->PopScope();
  EXPECT_EQ(Lookup(*locals, u"x"), u"outer");
  EXPECT_EQ(Lookup(*locals, u"y"), u"<unbound>");
}

TEST_F(VariableTable, ANameTwiceInOneScopeIsRefused) {
  ASSERT_TRUE(locals->Bind(u"", u"x", Text(u"1").Get()));
  locals->PushScope();
  ASSERT_TRUE(locals->Bind(u"", u"y", Text(u"2").Get()));
  EXPECT_FALSE(locals->Bind(u"", u"y", Text(u"3").Get()));
  EXPECT_TRUE(locals->Bind(u"", u"x", Text(u"4").Get()));  // the outer scope's x is shadowed, not duplicated
  // A different URI makes this a new name rather than a repeat of y.
  EXPECT_TRUE(locals->Bind(u"urn:a", u"y", Text(u"5").Get()));
  EXPECT_EQ(Lookup(*locals, u"y"), u"2");
}

// A value made lazily keeps seeing what was visible where it was made.
TEST_F(VariableTable, SnapshotsIgnoreLaterBindingsAndPops) {
  ASSERT_TRUE(locals->Bind(u"", u"x", Text(u"first").Get()));
  Core::XInterface<Xpath::CVariableBindingSet> before = locals->GetSnapshot();
  // Two snapshots of an unchanged table are one and the same object.
  EXPECT_EQ(before, locals->GetSnapshot());  // unchanged table, one snapshot
  locals->PushScope();
  ASSERT_TRUE(locals->Bind(u"", u"x", Text(u"nested").Get()));
  ASSERT_TRUE(locals->Bind(u"", u"y", Text(u"new").Get()));
  Core::XInterface<Xpath::CVariableBindingSet> inside = locals->GetSnapshot();
  EXPECT_EQ(Lookup(*before, u"x"), u"first");
  EXPECT_EQ(Lookup(*before, u"y"), u"<unbound>");
  locals->PopScope();
  EXPECT_EQ(Lookup(*inside, u"x"), u"nested");  // the popped bindings live on in the snapshot
  EXPECT_EQ(Lookup(*inside, u"y"), u"new");
  EXPECT_EQ(Lookup(*locals, u"y"), u"<unbound>");
}

// A table reused call after call: what one call held must neither leak into
// the next one's bindings nor outlive it, unless a snapshot still holds it.
TEST_F(VariableTable, ScopesEndedAndBegunAgainKeepHeldSnapshotsIntact) {
  Core::XInterface<Xpath::CValue> first = Text(u"first");
  Core::XInterface<Xpath::CVariableBindingSet> held;
  for (int call = 0; call < 3; ++call) {
    locals->PushScope();
    // Only the first call binds the value held in first; the later calls bind a fresh "later"
    // value.
    ASSERT_TRUE(locals->Bind(u"", u"x", call == 0 ? first.Get() : Text(u"later").Get()));
    ASSERT_TRUE(locals->Bind(u"", u"y", Text(u"y").Get()));
    Core::XInterface<Xpath::CVariableBindingSet> snapshot = locals->GetSnapshot();
    EXPECT_EQ(Lookup(*snapshot, u"x"), call == 0 ? u"first" : u"later");
    if (call == 0) held = snapshot;
    // Dropping this reference before the pop leaves held, from call 0, as the only snapshot that
    // keeps its scope alive.
    snapshot = nullptr;
    locals->PopScope();
    EXPECT_EQ(Lookup(*locals, u"x"), u"<unbound>");
    EXPECT_EQ(Lookup(*held, u"x"), u"first");
    EXPECT_EQ(Lookup(*held, u"y"), u"y");
  }
  // Here first has two uses: the test's own reference and the held snapshot's binding from call 0.
  EXPECT_EQ(first->GetUseCount(), 2);
  held = nullptr;
  EXPECT_EQ(first->GetUseCount(), 1);  // ended scopes let their values go
}

TEST_F(VariableTable, LongChainsAreReleasedWithoutRecursion) {
  // 300000 nested scopes, each binding v to null, make a chain so long that a release recursing
  // once per scope could run out of stack. The test passes by reaching SUCCEED.
  for (int i = 0; i < 300000; ++i) {
    locals->PushScope();
    locals->Bind(u"", u"v", nullptr);
  }
  Core::XInterface<Xpath::CVariableBindingSet> snapshot = locals->GetSnapshot();
  locals->Clear();
  snapshot = nullptr;
  SUCCEED();
}

} // namespace
