/*
 * Tests the handlers that receive result-tree events. CBasicOutputHandler chooses a serialiser
 * from its output options when a document starts and writes to a byte stream or a Unicode target.
 * CStringOutputHandler keeps only character data, and CXdmOutputHandler builds into a DOM node.
 * HtmlDocument sends one fixed event sequence, so the serialiser cases differ only in their
 * options. The basic handler's encoding handler, stream and options are set before StartDocument,
 * and EndDocument drops the serialiser, so each document gets a new one.
 */
#include <gtest/gtest.h>

#include "support/TreeFixture.h"
#include "tests/xslt/support/OutputTestSupport.h"
#include "xml/tree/DomException.h"
#include "xslt/processor/TreeOutputHandler.h"
#include "xslt/processor/BasicXsltImplementation.h"

namespace {

using namespace OutputTest;
using WriterTest::CMemoryStream;
using WriterTest::CUnicodeSink;

// An html element holding an empty br and text with "<" shows each method apart. XML writes <br/>
// and escapes "<", HTML writes an indented <br>, and text writes only the characters.
void HtmlDocument(Xslt::COutputHandler& h) {
  h.StartDocument();
  h.StartElement(u"html", false, false);
  h.StartElement(u"br", false, false);
  h.EndElement();
  h.Characters(u"x<y", 3, false);
  h.EndElement();
  h.EndDocument();
}

struct MethodCase {
  const char* name;
  void (*configure)(Xslt::COutputOptions&);
  const char* output;
};

// The serialiser is chosen when the document starts, by the method kind
// alone: an html document element with no method given is still XML.
TEST(BasicOutputHandler, ChoosesTheSerialiserByMethod) {
  // Method kinds 0, 1 and 2 are xml, html and text, as the case labels give them. Kind 9 gives the
  // same output as no method at all.
  const MethodCase cases[] = {
      {"no method", [](Xslt::COutputOptions&) {}, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html><br/>x&lt;y</html>"},
      {"xml", [](Xslt::COutputOptions& o) { o.SetMethod(0); }, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html><br/>x&lt;y</html>"},
      {"unknown kind", [](Xslt::COutputOptions& o) { o.SetMethod(9); },
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<html><br/>x&lt;y</html>"},
      {"html", [](Xslt::COutputOptions& o) { o.SetMethod(1); }, "<html>\r\n  <br>x&lt;y</html>"},
      {"text", [](Xslt::COutputOptions& o) { o.SetMethod(2); }, "x<y"},
      // A method kind set beside a method name wins.
      {"kind and name", [](Xslt::COutputOptions& o) { o.SetMethod(2); o.SetMethodName(u"urn:x", u"out"); }, "x<y"},
  };
  for (const auto& c : cases) {
    // Every case makes new options, a new stream and a new handler, so nothing carries over
    // between cases.
    auto options = Core::Make<Xslt::COutputOptions>();
    c.configure(*options);
    auto stream = Core::Make<CMemoryStream>();
    auto handler = Core::Make<Xslt::CBasicOutputHandler>();
    handler->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
    handler->SetOutputStream(stream.Get());
    handler->SetOutputOptions(options.Get());
    HtmlDocument(*handler);
    EXPECT_EQ(stream->bytes, c.output) << c.name;
  }
}

// A method given only by a qualified name, with no kind, is refused at StartDocument. The refusal
// is a writer exception with code 0 whose message names both parts of the name. It happens before
// any serialiser exists, so the stream receives no write.
TEST(BasicOutputHandler, PrefixedMethodStopsBeforeAnythingIsWritten) {
  auto options = Core::Make<Xslt::COutputOptions>();
  options->SetMethodName(u"urn:x", u"out");
  auto stream = Core::Make<CMemoryStream>();
  auto handler = Core::Make<Xslt::CBasicOutputHandler>();
  handler->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  handler->SetOutputStream(stream.Get());
  handler->SetOutputOptions(options.Get());
  try {
    handler->StartDocument();
    FAIL() << "no error";
  } catch (const XmlWriter::CWriterException& e) {
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(e.GetMessage(), u"Unsupported output method: 'urn:x', 'out'");
  }
  EXPECT_EQ(handler->GetSerialiser(), nullptr);
  EXPECT_EQ(stream->writes, 0);
}

// Whichever of SetOutputStream and SetOutputTarget was called last decides. The target set after
// the stream gets the text and the stream gets none. Setting the stream again sends the next
// document there, and the target keeps its earlier text.
TEST(BasicOutputHandler, WritesToTheTargetOrTheStreamSetLast) {
  auto options = Core::Make<Xslt::COutputOptions>();
  options->SetMethod(2);
  auto stream = Core::Make<CMemoryStream>();
  auto target = Core::Make<CUnicodeSink>();
  auto handler = Core::Make<Xslt::CBasicOutputHandler>();
  handler->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  handler->SetOutputOptions(options.Get());
  handler->SetOutputStream(stream.Get());
  handler->SetOutputTarget(target.Get());
  HtmlDocument(*handler);
  EXPECT_EQ(target->text, u"x<y");
  EXPECT_EQ(stream->bytes, "");

  handler->SetOutputStream(stream.Get());
  HtmlDocument(*handler);
  EXPECT_EQ(stream->bytes, "x<y");
  EXPECT_EQ(target->text, u"x<y");
}

// EndDocument drops the serialiser; the next document gets a fresh one.
TEST(BasicOutputHandler, EachDocumentGetsAFreshSerialiser) {
  auto stream = Core::Make<CMemoryStream>();
  auto handler = Core::Make<Xslt::CBasicOutputHandler>();
  handler->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  handler->SetOutputStream(stream.Get());
  auto options = Core::Make<Xslt::COutputOptions>();
  options->SetOmitXmlDeclaration(true);
  handler->SetOutputOptions(options.Get());
  handler->StartDocument();
  EXPECT_NE(handler->GetSerialiser(), nullptr);
  handler->StartElement(u"a", false, false);
  handler->EndElement();
  handler->EndDocument();
  EXPECT_EQ(handler->GetSerialiser(), nullptr);
  // No serialiser exists between documents, so this text goes nowhere.
  handler->Characters(u"lost", 4, false);
  // The change to kind 2 applies to the next document, because the serialiser is chosen again at
  // StartDocument. That document writes x<y straight after <a/>.
  options->SetMethod(2);
  HtmlDocument(*handler);
  EXPECT_EQ(stream->bytes, "<a/>x<y");
}

// Each CreateOutputHandler call returns a new CBasicOutputHandler held only by the caller. The
// factory inside the implementation is instead kept and returned on every call, with the
// implementation's hold as its only use.
TEST(BasicOutputHandlerFactory, MakesANewHandlerEachTime) {
  auto factory = Core::Make<Xslt::CBasicOutputHandlerFactory>();
  Core::XInterface<Xslt::COutputHandler> a = factory->CreateOutputHandler();
  Core::XInterface<Xslt::COutputHandler> b = factory->CreateOutputHandler();
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(a->GetUseCount(), 1);
  EXPECT_NE(dynamic_cast<Xslt::CBasicOutputHandler*>(a.Get()), nullptr);

  Core::XInterface<Xslt::CBasicXsltImplementation> services(new Xslt::CBasicXsltImplementation());
  Xslt::CBasicOutputHandlerFactory* kept = services->GetOutputHandlerFactory();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(services->GetOutputHandlerFactory(), kept);
  EXPECT_EQ(kept->GetUseCount(), 1);
}

// Text sent before any StartDocument is kept. Element, attribute, comment and
// processing-instruction events add nothing, and the count of 3 cuts "twox" to "two".
TEST(StringOutputHandler, KeepsOnlyCharacterDataSinceTheDocumentStarted) {
  auto h = Core::Make<XsltPrivate::CStringOutputHandler>();
  h->Characters(u"one", 3, false);
  h->StartElement(u"e", false, false);
  h->Attribute(u"a", u"v");
  h->Characters(u"twox", 3, true);
  h->Comment(u"c");
  h->ProcessingInstruction(u"t", u"d");
  h->EndElement();
  EXPECT_EQ(h->GetText(), u"onetwo");
  // StartDocument clears what was kept, so only "last" remains.
  h->StartDocument();
  h->Characters(u"last", 4, false);
  h->Characters(u"", 0, false);
  h->EndDocument();
  EXPECT_EQ(h->GetText(), u"last");
}

// The system's document tree is read-only: the tree handler's first creation
// fails, and the tree's error passes through unchanged.
TEST(TreeOutputHandler, ReadOnlyTreeRefusesTheResult) {
  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(u"<r/>");
  auto h = Core::Make<XsltPrivate::CXdmOutputHandler>();
  // The handler targets the tree's document element.
  h->SetNode(document->FirstChild());
  h->StartDocument();
  struct {
    const char* what;
    void (*event)(XsltPrivate::CXdmOutputHandler&);
  } events[] = {
      {"element", [](XsltPrivate::CXdmOutputHandler& x) { x.StartElement(u"e", false, false); }},
      {"text", [](XsltPrivate::CXdmOutputHandler& x) { x.Characters(u"t", 1, false); }},
      {"comment", [](XsltPrivate::CXdmOutputHandler& x) { x.Comment(u"c"); }},
      {"processing instruction", [](XsltPrivate::CXdmOutputHandler& x) { x.ProcessingInstruction(u"t", u"d"); }},
      {"attribute", [](XsltPrivate::CXdmOutputHandler& x) { x.Attribute(u"a", u"v"); }},
      {"namespace", [](XsltPrivate::CXdmOutputHandler& x) { x.NamespaceDeclaration(u"", u"urn:x"); }},
  };
  // Each event kind is tried on its own and must throw a CDomException with code 9, so an event
  // that fails to throw is reported by its name.
  for (const auto& e : events) {
    try {
      e.event(*h);
      ADD_FAILURE() << e.what << ": no error";
    } catch (const Dom::CDomException& x) {
      EXPECT_EQ(x.GetCode(), 9) << e.what;
    }
  }
  h->EndDocument();
  // Outside a document, events go nowhere.
  h->StartElement(u"e", false, false);
  h->Characters(u"t", 1, false);
}

} // namespace
