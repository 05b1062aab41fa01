/*
 * Tests CBasicLocationHandler, which records where nodes came from and answers location and
 * base-URI questions about them. Records are keyed by a node identity made of a document number
 * and a node index. They come from direct RecordLocation calls, from a parse that reports its
 * nodes to the handler, or on demand from a CDocumentRereader. The rereader parses the text again
 * the first time a location is asked. The tests show that base URIs stay answerable after a
 * document is forgotten or a reread fails, that a parent handler answers what a child lacks, and
 * that lookups stay correct across large and interleaved documents.
 */
#include <gtest/gtest.h>

#include "tests/xslt/support/ProcessorTestSupport.h"
#include "xslt/processor/BasicLocationHandler.h"
#include "xslt/processor/LocationHandlerFactory.h"

namespace {

using Dom::CNodeIdentity;

// Holds only what the cases compare: whether a location was found, its system id as UTF-8, and its
// line.
struct CLocation {
  bool known;
  std::string systemId;
  int32_t line;
};

// Line and column start at -1, so the cases can expect -1 for a position the handler does not
// know.
CLocation Locate(Xslt::CLocationHandler& handler, CNodeIdentity position) {
  Core::String publicId, systemId;
  int32_t line = -1, column = -1;
  bool known = handler.GetLocation(position, publicId, systemId, line, column);
  return CLocation{known, Core::ToUtf8(systemId), line};
}

// Returns "none" when the handler reports no base URI, so a failed lookup differs from an empty
// URI.
std::string BaseUri(Xslt::CLocationHandler& handler, CNodeIdentity position) {
  Core::String uri;
  return handler.GetBaseUri(position, uri) ? Core::ToUtf8(uri) : "none";
}

// Base URIs are answered by range. Position 5/5 has no record of its own but lies between records
// of doc.xml, so it gets that base URI while its location stays unknown. Position 5/7, after
// document 5's last record, and 4/0, in a document never recorded, have none.
TEST(BasicLocationHandler, EntitiesMakeRangesOfBaseUris) {
  XsltPrivate::CBasicLocationHandler handler;
  // Document entity, an external entity, the document entity again, then a second document.
  handler.RecordLocation({5, 0}, u"", u"file:///doc.xml", 1, 0);
  handler.RecordLocation({5, 1}, u"", u"file:///doc.xml", 1, 5);
  handler.RecordLocation({5, 2}, u"-//E//EN", u"file:///chapter.xml", 1, 3);
  handler.RecordLocation({5, 3}, u"-//E//EN", u"file:///chapter.xml", 2, 3);
  handler.RecordLocation({5, 4}, u"", u"file:///doc.xml", 4, 1);
  handler.RecordLocation({5, 5}, u"", u"", 4, 9);  // neither id: not recorded
  handler.RecordLocation({5, 6}, u"", u"file:///doc.xml", 5, 1);
  // Document 6 starts again at index 0 with the same URI and keeps a range of its own.
  handler.RecordLocation({6, 0}, u"", u"file:///doc.xml", 1, 0);
  struct Case {
    CNodeIdentity position;
    std::string baseUri;
    bool known;
    int32_t line;
  } cases[] = {
      {{5, 0}, "file:///doc.xml", true, 1},     {{5, 1}, "file:///doc.xml", true, 1},
      {{5, 2}, "file:///chapter.xml", true, 1}, {{5, 3}, "file:///chapter.xml", true, 2},
      {{5, 4}, "file:///doc.xml", true, 4},     {{5, 5}, "file:///doc.xml", false, -1},
      {{5, 6}, "file:///doc.xml", true, 5},     {{5, 7}, "none", false, -1},
      {{6, 0}, "file:///doc.xml", true, 1},     {{4, 0}, "none", false, -1},
  };
  // Every case is looked up twice, once for the base URI and once for the location, so neither
  // question disturbs the other.
  for (const Case& c : cases) {
    std::string where = std::to_string(c.position.documentNumber) + "/" + std::to_string(c.position.nodeIndex);
    EXPECT_EQ(BaseUri(handler, c.position), c.baseUri) << where;
    CLocation location = Locate(handler, c.position);
    EXPECT_EQ(location.known, c.known) << where;
    EXPECT_EQ(location.line, c.line) << where;
    // A second lookup gives the same answer.
    EXPECT_EQ(Locate(handler, c.position).line, location.line) << where;
  }
  Core::String publicId, systemId;
  int32_t line, column;
  // The entity record also returns the public id and the column it was recorded with.
  ASSERT_TRUE(handler.GetLocation({5, 3}, publicId, systemId, line, column));
  EXPECT_EQ(publicId, u"-//E//EN");
  EXPECT_EQ(column, 3);
}

// Only the document number of the identity given to ForgetDocument matters: {7, 99} names no
// recorded node, yet 7/1 and 7/2 both lose their lines. Base URIs remain, and document 8's records
// around 7's are untouched, including 8/2's public id and column.
TEST(BasicLocationHandler, ForgottenDocumentKeepsItsBaseUris) {
  XsltPrivate::CBasicLocationHandler handler;
  handler.RecordLocation({7, 0}, u"", u"file:///a.xml", 1, 0);
  handler.RecordLocation({7, 1}, u"", u"file:///a.xml", 2, 0);
  handler.RecordLocation({8, 1}, u"", u"file:///b.xml", 3, 0);
  handler.RecordLocation({8, 2}, u"-//E//EN", u"file:///e.xml", 4, 6);
  // The forgotten document's records lie among the other's.
  handler.RecordLocation({7, 2}, u"", u"file:///a.xml", 3, 0);
  handler.RecordLocation({8, 3}, u"", u"file:///b.xml", 5, 0);
  handler.ForgetDocument({7, 99});
  EXPECT_FALSE(Locate(handler, {7, 1}).known);
  EXPECT_FALSE(Locate(handler, {7, 2}).known);
  EXPECT_EQ(BaseUri(handler, {7, 1}), "file:///a.xml");
  EXPECT_EQ(Locate(handler, {8, 1}).line, 3);
  EXPECT_EQ(Locate(handler, {8, 3}).line, 5);
  EXPECT_EQ(Locate(handler, {8, 3}).systemId, "file:///b.xml");
  Core::String publicId, systemId;
  int32_t line, column;
  ASSERT_TRUE(handler.GetLocation({8, 2}, publicId, systemId, line, column));
  EXPECT_EQ(publicId, u"-//E//EN");
  EXPECT_EQ(systemId, u"file:///e.xml");
  EXPECT_EQ(line, 4);
  EXPECT_EQ(column, 6);
}

TEST(BasicLocationHandler, FindsEveryRecordOfLargeAndInterleavedDocuments) {
  XsltPrivate::CBasicLocationHandler handler;
  for (uint32_t i = 0; i < 5000; ++i) handler.RecordLocation({10, i * 2}, u"", u"file:///big.xml", int32_t(i + 1), 0);
  // Another document in between, then the first again, and a node recorded
  // twice: the first record answers.
  handler.RecordLocation({11, 0}, u"", u"file:///small.xml", 7, 0);
  // Index 10001 lies past the loop's last index and arrives after document 11 has intervened. A
  // lookup must therefore find a document's records even when they are not contiguous.
  handler.RecordLocation({10, 10001}, u"", u"file:///big.xml", 9001, 0);
  handler.RecordLocation({10, 4}, u"", u"file:///big.xml", 9999, 0);
  EXPECT_EQ(Locate(handler, {10, 0}).line, 1);
  EXPECT_EQ(Locate(handler, {10, 4}).line, 3);
  EXPECT_EQ(Locate(handler, {10, 9998}).line, 5000);
  EXPECT_FALSE(Locate(handler, {10, 9999}).known);
  EXPECT_EQ(Locate(handler, {10, 10001}).line, 9001);
  EXPECT_EQ(Locate(handler, {11, 0}).line, 7);
  // Removing document 11's single record leaves document 10's records on both sides of it
  // reachable.
  handler.ForgetDocument({11, 0});
  EXPECT_FALSE(Locate(handler, {11, 0}).known);
  EXPECT_EQ(Locate(handler, {10, 10001}).line, 9001);
  EXPECT_EQ(Locate(handler, {10, 2}).line, 2);
}

// The run handler answers from its own records first and falls back to its parent for both lines
// and base URIs. The parent never consults the child, so 2/3 stays unknown to it.
TEST(BasicLocationHandler, ParentAnswersWhatTheHandlerDoesNotKnow) {
  Core::XInterface<XsltPrivate::CBasicLocationHandler> stylesheet(new XsltPrivate::CBasicLocationHandler());
  Core::XInterface<XsltPrivate::CBasicLocationHandler> run(new XsltPrivate::CBasicLocationHandler());
  run->SetParent(Core::XInterface<Xslt::CLocationHandler>(stylesheet.Get()));
  stylesheet->RecordLocation({1, 3}, u"", u"file:///s.xsl", 9, 2);
  run->RecordLocation({2, 3}, u"", u"file:///in.xml", 4, 2);
  EXPECT_EQ(Locate(*run, {1, 3}).line, 9);
  EXPECT_EQ(BaseUri(*run, {1, 3}), "file:///s.xsl");
  EXPECT_EQ(Locate(*run, {2, 3}).line, 4);
  EXPECT_FALSE(Locate(*stylesheet, {2, 3}).known);
  run = nullptr;  // the run keeps its parent alive, not the other way round
  // A count of 1 means that releasing the run gave back the only extra use on the stylesheet
  // handler.
  EXPECT_EQ(stylesheet->GetUseCount(), 1);
}

TEST(BasicLocationHandler, RecordsTheNodesOfAParsedDocument) {
  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(1));
  Xslt::CBasicLocationHandlerFactory locations;
  Core::XInterface<Xslt::CLocationHandler> handler = locations.CreateLocationHandler();
  // Each CreateLocationHandler call makes a new handler, so runs do not share records.
  EXPECT_NE(handler, locations.CreateLocationHandler());
  Dom::XNode document =
      ProcessorTest::ParseText(*factory, u"<doc>\n  <a/>\n\n  <b>\n<c/></b>\n</doc>", u"file:///in.xml", handler.Get());
  for (auto [name, line] : {std::pair{u"a", 2}, {u"b", 4}, {u"c", 5}}) {
    CLocation location = Locate(*handler, ProcessorTest::FindElement(document, name)->GetIdentity());
    EXPECT_TRUE(location.known);
    EXPECT_EQ(location.systemId, "file:///in.xml");
    EXPECT_EQ(location.line, line) << Core::ToUtf8(name);
  }
  EXPECT_EQ(BaseUri(*handler, ProcessorTest::FindElement(document, u"c")->GetIdentity()), "file:///in.xml");
  // After the parse the handler holds no locator: nodes reported now are not recorded.
  Dom::XNode other = factory->CreateDocument();
  // The node is reported by hand after the parse, so it gets no location.
  handler->NodeCreated(other.Get());
  EXPECT_FALSE(Locate(*handler, other->GetIdentity()).known);
}

// Parses a text again, as a file would be read again; the text may have
// changed since the first parse.
class CTextRereader : public Xslt::CDocumentRereader {
public:
  explicit CTextRereader(Core::StringView text) : text(text) {}
  // Each call parses the text with a separate factory whose document is dropped when the call
  // returns, so only what was reported to the handler remains.
  void Reread(Xslt::CLocationHandler* handler) override {
    ++calls;
    BasicXdm::CDocumentFactory documents(9);
    ProcessorTest::ParseText(documents, text, u"file:///in.xml", handler);
  }
  // Public, so a test can change the text between the first parse and the reread.
  Core::String text;
  // Counts rereads, so tests can show when a reread happens and that it is not repeated.
  int calls = 0;
};

// Same layout as the earlier parsed text, with an attribute on a so that attribute identities can
// be located too.
constexpr const char16_t* kDeferredText = u"<doc>\n  <a x='1'/>\n\n  <b>\n<c/></b>\n</doc>";

TEST(BasicLocationHandler, ADocumentThatCanBeReadAgainIsRecordedOnTheFirstQuestion) {
  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(1));
  Core::XInterface<XsltPrivate::CBasicLocationHandler> handler(new XsltPrivate::CBasicLocationHandler());
  Core::XInterface<CTextRereader> rereader(new CTextRereader(kDeferredText));
  handler->SetRereader(rereader.Get());
  Dom::XNode document = ProcessorTest::ParseText(*factory, kDeferredText, u"file:///in.xml", handler.Get());
  // Base URIs need no second parse.
  EXPECT_EQ(BaseUri(*handler, ProcessorTest::FindElement(document, u"c")->GetIdentity()), "file:///in.xml");
  EXPECT_EQ(BaseUri(*handler, document->GetIdentity()), "file:///in.xml");
  EXPECT_EQ(rereader->calls, 0);
  // The rereader served one document: the next is recorded as it is parsed.
  Dom::XNode next = ProcessorTest::ParseText(*factory, u"<n/>", u"file:///next.xml", handler.Get());
  EXPECT_EQ(Locate(*handler, ProcessorTest::FindElement(next, u"n")->GetIdentity()).line, 1);
  EXPECT_EQ(rereader->calls, 0);

  for (auto [name, line] : {std::pair{u"a", 2}, {u"b", 4}, {u"c", 5}, {u"b", 4}}) {
    CLocation location = Locate(*handler, ProcessorTest::FindElement(document, name)->GetIdentity());
    EXPECT_TRUE(location.known);
    EXPECT_EQ(location.systemId, "file:///in.xml");
    EXPECT_EQ(location.line, line) << Core::ToUtf8(name);
  }
  const Dom::CNode* attribute = ProcessorTest::FindElement(document, u"a")->AttributeAt(0);
  ASSERT_TRUE(attribute);
  EXPECT_EQ(Locate(*handler, attribute->GetIdentity()).line, 2);
  EXPECT_EQ(rereader->calls, 1);
  // An index that the reread never produced stays unknown and costs no second reread.
  EXPECT_FALSE(Locate(*handler, {document->GetIdentity().documentNumber, 99}).known);
  EXPECT_EQ(rereader->calls, 1);
}

// A text that changed since, or no longer parses, places no node: a second
// parse that made other nodes would place them wrongly. It is not tried again.
TEST(BasicLocationHandler, ADocumentThatChangedSinceIsNotPlaced) {
  // The first later text inserts a new element after a, and the second is cut off so it no longer
  // parses.
  for (const char16_t* later : {u"<doc>\n  <a x='1'/><new/>\n\n  <b>\n<c/></b>\n</doc>", u"<doc>\n  <a x='1'/>"}) {
    Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(1));
    Core::XInterface<XsltPrivate::CBasicLocationHandler> handler(new XsltPrivate::CBasicLocationHandler());
    Core::XInterface<CTextRereader> rereader(new CTextRereader(kDeferredText));
    handler->SetRereader(rereader.Get());
    Dom::XNode document = ProcessorTest::ParseText(*factory, kDeferredText, u"file:///in.xml", handler.Get());
    // Changing the text after the first parse makes the reread see a different file.
    rereader->text = later;
    CNodeIdentity b = ProcessorTest::FindElement(document, u"b")->GetIdentity();
    EXPECT_FALSE(Locate(*handler, b).known) << Core::ToUtf8(later);
    // Asking again is not retried, so calls stays at 1.
    EXPECT_FALSE(Locate(*handler, b).known) << Core::ToUtf8(later);
    EXPECT_EQ(rereader->calls, 1);
    // The base URI from the first parse is still answered although the reread placed no node.
    EXPECT_EQ(BaseUri(*handler, b), "file:///in.xml");
  }
}

// Forgetting the document before any location question drops its pending reread, so calls stays 0,
// while its base URIs remain.
TEST(BasicLocationHandler, AForgottenDocumentIsNotReadAgain) {
  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(1));
  Core::XInterface<XsltPrivate::CBasicLocationHandler> handler(new XsltPrivate::CBasicLocationHandler());
  Core::XInterface<CTextRereader> rereader(new CTextRereader(kDeferredText));
  handler->SetRereader(rereader.Get());
  Dom::XNode document = ProcessorTest::ParseText(*factory, kDeferredText, u"file:///in.xml", handler.Get());
  handler->ForgetDocument(document->GetIdentity());
  CNodeIdentity c = ProcessorTest::FindElement(document, u"c")->GetIdentity();
  EXPECT_FALSE(Locate(*handler, c).known);
  EXPECT_EQ(rereader->calls, 0);
  EXPECT_EQ(BaseUri(*handler, c), "file:///in.xml");
}

} // namespace
