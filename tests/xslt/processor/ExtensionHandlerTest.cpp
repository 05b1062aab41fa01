/*
 * Tests CPrivateExtensionHandler, a registry that maps namespace URIs to extension packages and
 * answers which elements and functions are available. A fixture registers CRecordingPackage
 * objects that write their calls into one shared log, so tests can check when contexts are made
 * and in what order scopes start and finish. Each CreateTopLevelExtensionContext call gives a run
 * its own package contexts. Namespace lookups compare strings exactly, and the first package
 * registered for a namespace answers.
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/RecordingPackage.h"
#include "xslt/processor/PrivateExtensionHandler.h"

namespace {

using ProcessorTest::CEventLog;
using ProcessorTest::CRecordingPackage;
using ProcessorTest::CRecordingPackageContext;

class ExtensionRegistry : public testing::Test {
protected:
  // Builds a recording package on the shared log, registers it, and returns it so a test can
  // inspect it and watch its use count.
  Core::XInterface<CRecordingPackage> Register(std::string name, Core::String uri, std::vector<Core::String> elements = {},
                                               std::vector<Core::String> functions = {}) {
    Core::XInterface<CRecordingPackage> package(
        new CRecordingPackage(std::move(name), std::move(uri), log, std::move(elements), std::move(functions)));
    handler->AddPackage(package.Get());
    return package;
  }

  // All packages of a test write here, so their events interleave in call order.
  CEventLog log;
  Core::XInterface<Xslt::CExtensionHandler> handler{new XsltPrivate::CPrivateExtensionHandler()};
};

// Contexts are made by CreateTopLevelExtensionContext, in registration order. StartAll passes its
// flag to each package, logged as 1 or 0, in that same order. Each FinishAll visits the packages
// in reverse, like closing nested brackets.
TEST_F(ExtensionRegistry, ScopesStartInRegistrationOrderAndFinishInReverse) {
  Register("A", u"urn:a");
  Register("B", u"urn:b");
  Register("C", u"urn:c");
  Core::XInterface<Xslt::CTopLevelExtensionContext> run = handler->CreateTopLevelExtensionContext();
  run->StartAll(true);   // the root context's scope
  run->StartAll(false);  // a nested scope
  run->FinishAll();
  run->FinishAll();
  EXPECT_EQ(log, (CEventLog{"A.CreateContext", "B.CreateContext", "C.CreateContext", "A.Start(1)", "B.Start(1)",
                            "C.Start(1)", "A.Start(0)", "B.Start(0)", "C.Start(0)", "C.Finish", "B.Finish",
                            "A.Finish", "C.Finish", "B.Finish", "A.Finish"}));
}

TEST_F(ExtensionRegistry, EachRunHasItsOwnContexts) {
  Register("A", u"urn:a");
  Core::XInterface<Xslt::CTopLevelExtensionContext> first = handler->CreateTopLevelExtensionContext();
  Core::XInterface<Xslt::CTopLevelExtensionContext> second = handler->CreateTopLevelExtensionContext();
  // The same package gives a different context object to each run, so runs share no context state.
  EXPECT_NE(first->FindPackageContext(u"urn:a"), second->FindPackageContext(u"urn:a"));
}

// Two packages share urn:same. FindPackage, the availability checks and GetFunction consult only
// First, so Second's e2 and g stay hidden even though Second also declares f.
TEST_F(ExtensionRegistry, FirstOfTwoPackagesOfOneNamespaceAnswers) {
  Core::XInterface<CRecordingPackage> first = Register("First", u"urn:same", {u"e1"}, {u"f"});
  Core::XInterface<CRecordingPackage> second = Register("Second", u"urn:same", {u"e2"}, {u"f", u"g"});
  EXPECT_EQ(handler->FindPackage(u"urn:same"), first.Get());
  EXPECT_TRUE(handler->IsElementAvailable(u"urn:same", u"e1"));
  EXPECT_FALSE(handler->IsElementAvailable(u"urn:same", u"e2"));
  EXPECT_FALSE(handler->IsFunctionAvailable(u"urn:same", u"g"));
  Core::XInterface<Xslt::CExtensionFunction> f = handler->GetFunction(u"urn:same", u"f");
  ASSERT_TRUE(f);
  // The function's result names its package, which shows that First's f is the one evaluated. Null
  // context and no arguments suffice for a recording package.
  EXPECT_EQ(f->Evaluate(nullptr, nullptr, {})->GetString(), u"First.f");
  EXPECT_FALSE(handler->GetFunction(u"urn:same", u"g"));

  // The second still has a context of its own that starts and finishes.
  Core::XInterface<Xslt::CTopLevelExtensionContext> run = handler->CreateTopLevelExtensionContext();
  // The static_cast relies on every context of a recording package being a
  // CRecordingPackageContext. FindPackageContext also returns First's context.
  auto* context = static_cast<CRecordingPackageContext*>(run->FindPackageContext(u"urn:same"));
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->GetName(), "First");
  // StartAll and FinishAll still reach Second, which is started after First and finished before
  // it.
  run->StartAll(true);
  run->FinishAll();
  EXPECT_EQ(log, (CEventLog{"First.CreateContext", "Second.CreateContext", "First.Start(1)", "Second.Start(1)",
                            "Second.Finish", "First.Finish"}));
}

// Lookups are exact. A change of case, a trailing slash, a shorter URI or the empty namespace all
// miss. Element and function names are kept apart, so record is only an element and count is only
// a function.
TEST_F(ExtensionRegistry, NamespacesCompareExactly) {
  Core::XInterface<CRecordingPackage> package = Register("A", u"urn:Ext", {u"record"}, {u"count"});
  struct Case {
    const char16_t* uri;
    const char16_t* name;
    bool element;
    bool function;
  } cases[] = {
      {u"urn:Ext", u"record", true, false},
      {u"urn:Ext", u"count", false, true},
      {u"urn:Ext", u"Record", false, false},
      {u"urn:ext", u"record", false, false},
      {u"urn:Ext/", u"count", false, false},
      {u"urn:Ex", u"count", false, false},
      {u"", u"count", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handler->IsElementAvailable(c.uri, c.name), c.element) << Core::ToUtf8(c.uri) << Core::ToUtf8(c.name);
    EXPECT_EQ(handler->IsFunctionAvailable(c.uri, c.name), c.function) << Core::ToUtf8(c.uri) << Core::ToUtf8(c.name);
    EXPECT_EQ(bool(handler->GetFunction(c.uri, c.name)), c.function);
  }
  EXPECT_EQ(handler->FindPackage(u"urn:ext"), nullptr);
  Core::XInterface<Xslt::CTopLevelExtensionContext> run = handler->CreateTopLevelExtensionContext();
  EXPECT_EQ(run->FindPackageContext(u"urn:ext"), nullptr);
  EXPECT_NE(run->FindPackageContext(u"urn:Ext"), nullptr);
}

// Registration adds one use, giving 2 counting the test's own. The lookups and run creation that
// follow leave the count at 2. namespaceQueries staying at 1 shows that the package's URI is asked
// once and then kept.
TEST_F(ExtensionRegistry, KeepsPackagesAndAsksTheirNamespaceOnce) {
  Core::XInterface<CRecordingPackage> package = Register("A", u"urn:a");
  EXPECT_EQ(package->GetUseCount(), 2);
  handler->FindPackage(u"urn:a");
  handler->IsElementAvailable(u"urn:a", u"x");
  handler->CreateTopLevelExtensionContext();
  EXPECT_EQ(package->GetUseCount(), 2);
  EXPECT_EQ(package->namespaceQueries, 1);
}

} // namespace
