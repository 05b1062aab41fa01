/*
 * Tests the script extension package and its object package context: which element and function
 * names the package answers to, how the context keeps pending call arguments and a failure record
 * with marks for nested tries, and how get(), call() and error() behave when evaluated. CTopLevel
 * and CFunctionCallContext stub out an XSLT run so that a function's Evaluate can reach only the
 * package context registered under the script namespace. CCountingHandle stands in for a script
 * object so the arguments each call receives can be observed. CFunctionTest builds on
 * CBindingTest: before each test it makes a package context over the binding and runs a script
 * defining o and two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "extensions/script/EcmaScriptPackage.h"
#include "extensions/script/ObjectFunctions.h"
#include "tests/extensions/script/ScriptTestSupport.h"
#include "xslt/base/ExtensionHandler.h"

namespace {

using namespace ScriptPackageTest;
using XsltObject::CObjectPackageContext;

// The stub top-level context and every function under test share this namespace;
// FindPackageContext answers only for it.
const Core::StringView kUri = XsltEcmaScript::kScriptNamespaceUri;

// The run's package contexts, as far as the package's functions look.
class CTopLevel : public Xslt::CTopLevelExtensionContext {
public:
  explicit CTopLevel(Xslt::CExtensionPackageContext* context) : m_context(context) {}
  void StartAll(bool) override {}
  void FinishAll() override {}
  Xslt::CExtensionPackageContext* FindPackageContext(Core::StringView uri) override {
    // Any other URI gets null, so a function built with another namespace finds no package context
    // here.
    return uri == kUri ? m_context.Get() : nullptr;
  }

private:
  Core::XInterface<Xslt::CExtensionPackageContext> m_context;
};

// An extension context that only leads to the package context.
class CFunctionCallContext : public Xslt::CExtensionContext {
public:
  // The top-level stub is made once, so GetTopLevelExtensionContext hands back the same object on
  // every call.
  explicit CFunctionCallContext(Xslt::CExtensionPackageContext* context) : m_top(new CTopLevel(context)) {}
  Core::XInterface<Xslt::CExtensionContext> CreateContextForNodeList(Xpath::CIterator*) override { return nullptr; }
  Core::XInterface<Xslt::CExtensionContext> CreateContextForNode() override { return nullptr; }
  Xslt::CTopLevelExtensionContext* GetTopLevelExtensionContext() override { return m_top.Get(); }
  Xpath::CNodeSet* GetCurrentNodeList() override { return nullptr; }
  void ExecuteContent(int32_t) override {}
  Core::XInterface<Xpath::CContext> GetXpathContext() override { return nullptr; }
  Core::XInterface<Xpath::CValue> Evaluate(const Xpath::CExpr*) override { return nullptr; }
  Core::String EvaluateAvt(const Xslt::CAvt*) override { return {}; }
  bool ResolveUri(Core::StringView, Core::String&) override { return false; }
  void StartDocument() override {}
  void EndDocument() override {}
  void StartElement(Core::StringView, Core::StringView) override {}
  void EndElement() override {}
  void StartAttribute(Core::StringView, Core::StringView) override {}
  void EndAttribute() override {}
  void StartNamespace(Core::StringView) override {}
  void EndNamespace() override {}
  void Characters(const char16_t*, int32_t, bool) override {}
  void StartComment() override {}
  void EndComment() override {}
  void ProcessingInstruction(Core::StringView, Core::StringView) override {}
  Xslt::CXsltImplementation* GetImplementation() override { return nullptr; }
  void OutputValue(const Xpath::CValue&) override {}
  void ReportWarning(const Core::IException&) override {}
  // Rethrowing the reported failure lets FailureOf read its message in the test; the other
  // callbacks do nothing.
  [[noreturn]] void ReportError(const Core::IException& failure) override { throw failure; }

private:
  Core::XInterface<CTopLevel> m_top;
};

// A handle that counts the arguments each call is given, and fails on
// request.
class CCountingHandle : public XsltObject::CObjectHandle {
public:
  Core::XInterface<Xpath::CValue> Get(Core::StringView) override { return new Xpath::CStringValue(u""); }
  void Put(Core::StringView, const Xpath::CValue&) override {}
  void Delete(Core::StringView) override {}
  Core::XInterface<Xpath::CValue> Call(Core::StringView, const Xpath::CArgumentList& arguments) override {
    // The count is pushed before the failure check, so failed calls are counted too; the expected
    // sequence in the argument test relies on this.
    counts.push_back(arguments.size());
    if (fail) throw XsltObject::CXsltObjectException(-1);
    return new Xpath::CStringValue(u"");
  }
  Core::XInterface<XsltObject::CObjectCall> PrepareCall(Core::StringView, const Xpath::CArgumentList&) override {
    return nullptr;
  }

  std::vector<size_t> counts;
  bool fail = false;
};

// Element names must match exactly: case differs in "Get" and "WHILE", and "import " fails on its
// trailing space; import is an element but not a function.
TEST(ObjectPackage, OffersItsNineElementsAndThreeFunctions) {
  auto engine = Core::Make<EcmaScript::CScriptEngine>();
  {
    auto package = Core::Make<XsltEcmaScript::CEcmaScriptPackage>(engine.Get(), Core::Make<Unicode::CEncodingMap>().Get());
    EXPECT_EQ(package->GetNamespaceUri(), kUri);
    for (const char16_t* name :
         {u"import", u"get", u"put", u"delete", u"call", u"while", u"try", u"with-param", u"catch"})
      EXPECT_TRUE(package->IsElementAvailable(name)) << Core::ToUtf8(name);
    for (const char16_t* name : {u"Get", u"WHILE", u"param", u"", u"error", u"import "})
      EXPECT_FALSE(package->IsElementAvailable(name)) << Core::ToUtf8(name);
    for (const char16_t* name : {u"get", u"call", u"error"}) {
      EXPECT_TRUE(package->IsFunctionAvailable(name));
      // One object for every run and call.
      EXPECT_EQ(package->GetFunction(name), package->GetFunction(name));
      EXPECT_NE(package->GetFunction(name), nullptr);
    }
    for (const char16_t* name : {u"Get", u"import", u"put", u""}) {
      EXPECT_FALSE(package->IsFunctionAvailable(name));
      EXPECT_EQ(package->GetFunction(name), nullptr);
    }
    // A new context for each run.
    EXPECT_NE(package->CreateContext(), package->CreateContext());
  }
  // The inner block ends the package's life before the engine is shut down.
  engine->Shutdown();
}

// Trace: two arguments, then a call that sees 2 and clears them; the next call sees 0; one
// argument, then a failing call that sees 1 and keeps it; another failing call sees 1 again;
// ClearArguments, then a successful call sees 0, giving {2, 0, 1, 1, 0}.
TEST(ObjectPackageContext, PendingArgumentsAreClearedOnlyAfterASuccessfulCall) {
  // A null binding is enough here, since only argument and error bookkeeping is used.
  auto made = Core::Make<CObjectPackageContext>(nullptr);
  CObjectPackageContext& context = *made;
  auto counting = Core::Make<CCountingHandle>();
  CCountingHandle& handle = *counting;
  Core::XInterface<Xpath::CValue> one(new Xpath::CStringValue(u"1"));
  context.AddArgument(one.Get());
  context.AddArgument(one.Get());
  context.Call(&handle, u"f");
  context.Call(&handle, u"f");
  context.AddArgument(one.Get());
  handle.fail = true;
  // Code -1 carries no class, so its message is the generic one.
  EXPECT_EQ(FailureOf([&] { context.Call(&handle, u"f"); }), "Unclassified XSLT-Object exception");
  // Left for the next call or while element to clear.
  EXPECT_EQ(FailureOf([&] { context.Call(&handle, u"f"); }), "Unclassified XSLT-Object exception");
  context.ClearArguments();
  handle.fail = false;
  context.Call(&handle, u"f");
  EXPECT_EQ(handle.counts, (std::vector<size_t>{2, 0, 1, 1, 0}));
}

// Guarded rethrows a failure after recording its message; on success it returns the callable's
// value and leaves the record as it was.
TEST(ObjectPackageContext, FailureRecordAndTries) {
  auto made = Core::Make<CObjectPackageContext>(nullptr);
  CObjectPackageContext& context = *made;
  Core::String message;
  EXPECT_FALSE(context.GetError(message));
  EXPECT_EQ(FailureOf([&] { context.Guarded([]() -> int { throw XsltObject::CXsltObjectException(0, u"f"); }); }),
            "Invalid number of arguments, function 'f'");
  EXPECT_TRUE(context.GetError(message));
  EXPECT_EQ(message, u"Invalid number of arguments, function 'f'");
  EXPECT_EQ(context.Guarded([] { return 7; }), 7);
  EXPECT_TRUE(context.GetError(message)) << "a success leaves the record";

  // An outer try starts, then an inner one, which handles a failure.
  context.ClearError();
  EXPECT_FALSE(context.GetError(message));
  EXPECT_EQ(message, u"");
  // Both marks are taken before any failure, outer first, so a later failure counts for either try
  // until one handles it.
  uint64_t outer = context.GetFailureMark();
  uint64_t inner = context.GetFailureMark();
  context.SetError(u"first");
  // The inner try claims "first", so the outer one below no longer sees it, although the record
  // keeps the text.
  EXPECT_TRUE(context.HandleFailureSince(inner));
  // The record stays for error(), but it is no longer the outer try's.
  EXPECT_TRUE(context.GetError(message));
  EXPECT_EQ(message, u"first");
  EXPECT_FALSE(context.HandleFailureSince(outer));
  // A later recorded failure is.
  context.SetError(u"");
  EXPECT_TRUE(context.HandleFailureSince(outer));
  // A failure is handled once; asking again with the same mark gives false.
  EXPECT_FALSE(context.HandleFailureSince(outer));
  // A failure recorded before a try started is not that try's.
  context.SetError(u"before");
  // This mark comes after "before" was recorded, so that failure lies outside the try.
  uint64_t late = context.GetFailureMark();
  EXPECT_FALSE(context.HandleFailureSince(late));
  // Nor one that a try starting inside cleared.
  context.SetError(u"x");
  context.ClearError();
  EXPECT_FALSE(context.HandleFailureSince(late));
}

class CFunctionTest : public CBindingTest {
protected:
  void SetUp() override {
    CBindingTest::SetUp();
    // The function call context leads each function to this package context.
    m_package = new CObjectPackageContext(m_binding.Get());
    m_context = new CFunctionCallContext(m_package.Get());
    // o.x is 4 and two returns its second argument, which the calls below check.
    Run(u"var o = new Object(); o.x = 4; function two(a, b) { return b; }");
  }
  void TearDown() override {
    // Released before the base teardown, function context first, then the package context.
    m_context = nullptr;
    m_package = nullptr;
    CBindingTest::TearDown();
  }

  Core::XInterface<Xpath::CValue> Call(Xslt::CExtensionFunction&& function, Xpath::CArgumentList arguments) {
    return function.Evaluate(m_context.Get(), nullptr, arguments);
  }
  static Core::XInterface<Xpath::CValue> Text(const char16_t* text) { return new Xpath::CStringValue(text); }
  // error() takes no arguments and returns the text of the failure record.
  Core::String Error() { return Call(XsltObject::CErrorFunction(kUri), {})->GetString(); }

  Core::XInterface<CObjectPackageContext> m_package;
  Core::XInterface<CFunctionCallContext> m_context;
};

TEST_F(CFunctionTest, ValuesAndTheErrorRecord) {
  using namespace XsltObject;
  EXPECT_EQ(Error(), u"");
  EXPECT_EQ(Call(CGetFunction(kUri), {Text(u"o"), Text(u"x")})->GetNumber().GetValue(), 4.0);
  // An empty object name means the global object, so get('', 'o') yields o itself as a script
  // object.
  Core::XInterface<Xpath::CValue> global = Call(CGetFunction(kUri), {Text(u""), Text(u"o")});
  EXPECT_EQ(global->GetType(), Xpath::CValue::ScriptObjectType);
  // get accepts a script object in place of an object name.
  EXPECT_EQ(Call(CGetFunction(kUri), {global, Text(u"x")})->GetNumber().GetValue(), 4.0);
  // call('', 'two', 'a', 'b') calls the global function with the arguments after the name, so it
  // returns "b".
  EXPECT_EQ(Call(CCallFunction(kUri), {Text(u""), Text(u"two"), Text(u"a"), Text(u"b")})->GetString(), u"b");

  // Counted before anything else, and never recorded.
  struct {
    Xslt::CExtensionFunction* function;
    size_t count;
    const char* message;
  } wrongCounts[] = {
      {new CGetFunction(kUri), 1, "Invalid number of arguments, function 'get'"},
      {new CGetFunction(kUri), 3, "Invalid number of arguments, function 'get'"},
      {new CCallFunction(kUri), 1, "Invalid number of arguments, function 'call'"},
      {new CCallFunction(kUri), 0, "Invalid number of arguments, function 'call'"},
      {new CErrorFunction(kUri), 1, "Invalid number of arguments, function 'error'"},
  };
  // The raw function is handed to an XInterface, and the count is checked before any argument is
  // looked at; error() stays empty afterwards.
  for (const auto& c : wrongCounts) {
    Core::XInterface<Xslt::CExtensionFunction> function(c.function);
    // Every argument is the same undeclared name, which is never resolved because the count fails
    // first.
    Xpath::CArgumentList arguments(c.count, Text(u"undeclared"));
    EXPECT_EQ(FailureOf([&] { function->Evaluate(m_context.Get(), nullptr, arguments); }), c.message);
  }
  EXPECT_EQ(Error(), u"");

  // Naming an object that does not exist is not recorded; a failed call is.
  EXPECT_NE(FailureOf([&] { Call(CGetFunction(kUri), {Text(u"undeclared"), Text(u"x")}); }), "");
  EXPECT_EQ(Error(), u"");
  // o.x is a number, not a function, so the call fails with "Object required", and that failure is
  // recorded.
  EXPECT_EQ(FailureOf([&] { Call(CCallFunction(kUri), {Text(u"o"), Text(u"x")}); }), "Object required: 'Object.x'");
  EXPECT_EQ(Error(), u"Object required: 'Object.x'");
  EXPECT_EQ(Error(), u"Object required: 'Object.x'") << "error() changes nothing";
  m_package->SetError(u"");
  EXPECT_EQ(Error(), u"???");
}

} // namespace
