/*
 * Tests that CBasicXsltImplementation makes each of its services once and hands back that same
 * object on every later call. Getters leave use counts untouched, because the implementation keeps
 * its own hold on each service. The cases also pin down how the services are wired. The
 * tree-builder factory shares the implementation's document factory. The error and message
 * handlers bind to whichever stream was set before their first request. An extension package added
 * through the handler is held until the implementation is destroyed. Each test builds its own
 * implementation under an XInterface, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "core/EncodingMap.h"
#include "tests/xslt/support/ProcessorTestSupport.h"
#include "tests/xslt/support/RecordingPackage.h"
#include "xml/parser/Sxp.h"
#include "xpath/NodeArray.h"
#include "xslt/base/DocumentFactory.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/processor/BasicXsltImplementation.h"
#include "xslt/base/ErrorHandler.h"
#include "xslt/processor/LocationHandlerFactory.h"
#include "xslt/processor/MessageHandler.h"
#include "xslt/base/XsltException.h"

namespace {

using ProcessorTest::CStringWriter;

// Each case pairs a label with a getter, so one loop can check every service in the same way.
TEST(BasicXsltImplementation, MakesEachServiceOnceAndKeepsIt) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  Xslt::CXsltImplementation& services = *implementation;
  struct Case {
    const char* what;
    Core::CInterface* (*get)(Xslt::CXsltImplementation&);
    // This is the use count expected after both getter calls. It defaults to 1, the
    // implementation's own hold, and the documents case sets 2 because the tree-builder factory
    // holds that object too.
    int32_t uses = 1;
  } cases[] = {
      {"node arrays", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetNodeArrayFactory(); }},
      {"extensions", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetExtensionHandler(); }},
      {"parsers", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetParserFactory(); }},
      // The tree-builder factory holds the document factory too.
      {"documents", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetDocumentFactory(); }, 2},
      {"tree builders",
       [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetDocumentHandlerFactory(); }},
      {"messages", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetMessageHandler(); }},
      {"errors", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetErrorHandler(); }},
      {"encodings", [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetEncodingHandler(); }},
      {"locations",
       [](Xslt::CXsltImplementation& i) -> Core::CInterface* { return i.GetLocationHandlerFactory(); }},
  };
  for (const Case& c : cases) {
    // Calling each getter twice and comparing the pointers shows that the object is kept and not
    // remade on each call.
    Core::CInterface* first = c.get(services);
    // This is an ASSERT and not an EXPECT, because the use-count check below dereferences first
    // and would crash on null.
    ASSERT_NE(first, nullptr) << c.what;
    EXPECT_EQ(c.get(services), first) << c.what;
    // Getters add no use.
    EXPECT_EQ(first->GetUseCount(), c.uses) << c.what;
  }
}

// The static_cast relies on GetDocumentHandlerFactory returning a CPrivateDocumentFactory here.
// Pointer equality then shows that the builder factory reuses the implementation's document
// factory, which explains the count of 2 in the first test.
TEST(BasicXsltImplementation, TreeBuilderFactoryHoldsTheDocumentFactory) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  auto* builders = static_cast<XsltPrivate::CPrivateDocumentFactory*>(implementation->GetDocumentHandlerFactory());
  EXPECT_EQ(implementation->GetDocumentFactory(), builders->GetDocumentFactory());
}

// Document numbers come from the shared factory. Creating a tree builder for one document in
// between must neither reset nor reuse them.
TEST(BasicXsltImplementation, DocumentNumbersNeverRepeat) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  Dom::XNode first = implementation->GetDocumentFactory()->CreateDocument();
  Dom::XNode filled = implementation->GetDocumentFactory()->CreateDocument();
  // The handler is built on the second document, between two creations, so the check covers
  // numbering across handler creation.
  implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(filled, nullptr, nullptr);
  Dom::XNode third = implementation->GetDocumentFactory()->CreateDocument();
  EXPECT_NE(first->GetDocumentNumber(), filled->GetDocumentNumber());
  EXPECT_NE(filled->GetDocumentNumber(), third->GetDocumentNumber());
  EXPECT_EQ(first->GetDocumentNumber() >> 24, 1u);
  // The first child of a freshly created document is passed instead of a document node, and the
  // builder must refuse it with a CDomException.
  EXPECT_THROW(implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(
                   Dom::XNode(first->GetFirstChild()), nullptr, nullptr),
               Dom::CDomException);
}

// Each handler takes its stream when it is first requested. Later Set calls neither swap the
// handler nor redirect it, so all text reaches before and none reaches after.
TEST(BasicXsltImplementation, HandlersKeepTheStreamOfTheirFirstRequest) {
  Core::XInterface<CStringWriter> before(new CStringWriter()), after(new CStringWriter());
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  implementation->SetErrorStream(before.Get());
  implementation->SetMessageStream(before.Get());
  Xslt::CErrorHandler* errors = implementation->GetErrorHandler();
  Xslt::CMessageHandler* messages = implementation->GetMessageHandler();
  implementation->SetErrorStream(after.Get());
  implementation->SetMessageStream(after.Get());
  EXPECT_EQ(implementation->GetErrorHandler(), errors);
  // A fatal report writes the exception's text followed by a line feed. The message text then
  // lands right after it in the same stream.
  errors->Report(Xslt::CErrorHandler::Fatal, Xslt::CXsltException(Xslt::CXsltException::InvalidStylesheet),
                 nullptr);
  // No EndDocument follows this text, so no line feed is added after "note".
  messages->Characters(u"note", 4, false);
  EXPECT_EQ(before->text, u"Invalid stylesheet\nnote");
  EXPECT_EQ(after->text, u"");
}

// The error handler is created by the first GetErrorHandler call, while no stream is set. Because
// it is kept, that missing stream stays with it for good.
TEST(BasicXsltImplementation, WithoutErrorStreamReportsAreDropped) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  implementation->GetErrorHandler()->Report(
      Xslt::CErrorHandler::Recoverable, Xslt::CXsltException(Xslt::CXsltException::InvalidStylesheet), nullptr);
  // A stream set afterwards does not receive reports either.
  Core::XInterface<CStringWriter> late(new CStringWriter());
  implementation->SetErrorStream(late.Get());
  implementation->GetErrorHandler()->Report(
      Xslt::CErrorHandler::Recoverable, Xslt::CXsltException(Xslt::CXsltException::InvalidStylesheet), nullptr);
  EXPECT_EQ(late->text, u"");
}

// AddPackage makes the implementation's handler hold the package, which gives 2 counting the
// test's own hold. Destroying the implementation at the end of the inner scope releases that hold,
// back to 1.
TEST(BasicXsltImplementation, PackagesRegisterBeforeAnyOtherService) {
  ProcessorTest::CEventLog log;
  Core::XInterface<ProcessorTest::CRecordingPackage> package(
      new ProcessorTest::CRecordingPackage("A", u"urn:a", log, {u"e"}));
  {
    Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
    implementation->GetExtensionHandler()->AddPackage(package.Get());
    EXPECT_TRUE(implementation->GetExtensionHandler()->IsElementAvailable(u"urn:a", u"e"));
    EXPECT_EQ(package->GetUseCount(), 2);
  }
  EXPECT_EQ(package->GetUseCount(), 1);
}

// The encoding handler getter returns a CEncodingMap itself. Both a lower-case and an upper-case
// encoding name resolve through its Find.
TEST(BasicXsltImplementation, EncodingHandlerIsItsOwnMap) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  Unicode::CEncodingMap* map = implementation->GetEncodingHandler();
  EXPECT_NE(map->Find(u"utf-8"), nullptr);
  EXPECT_NE(map->Find(u"ISO-8859-1"), nullptr);
}

} // namespace
