// Where the run places the nodes of the documents it reads (the source and
// those document() loads): the file, line and column an error report names
// for a node, and the base URI relative references resolve against.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "xml/tree/DocumentFactory.h"
#include "xpath/NodeSet.h"
#include "xpath/Parser.h"
#include "xpath/Value.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/support/StylesheetFixture.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/DocumentLoader.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/InputHandler.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/processor/LocationHandlerFactory.h"

namespace {

using StylesheetTest::Stylesheet;
using XsltPrivate::CContext;
using XsltPrivate::CDocumentLoader;

// CR LF line ends throughout; a DTD with an entity holding an element and a
// defaulted attribute; attributes on lines after their tag; CDATA, comment,
// processing instruction, character references and whitespace the
// stylesheet strips.
const char* kSource =
    "<?xml version='1.0'?>\r\n"
    "<!DOCTYPE doc [\r\n"
    "  <!ENTITY ent \"<e id='in-entity'>x</e>\">\r\n"
    "  <!ATTLIST e def CDATA 'd'>\r\n"
    "]>\r\n"
    "<doc>\r\n"
    "  <e id='first'\r\n"
    "     later='on the next line'\r\n"
    "     third='x'/>\r\n"
    "  <!-- a comment -->\r\n"
    "  <?pi data?>\r\n"
    "  <![CDATA[cdata\r\ntext]]><e id='after-cdata'/>\r\n"
    "  &ent;<e id='after-entity'/>\r\n"
    "  text &amp; &#x263A; more\r\n"
    "  <e id='last'>tail</e>\r\n"
    "</doc>\r\n";

const char* kOther =
    "<r>\n"
    "<s a='1'\n"
    "   b='2'>one</s>\n"
    "<s>two</s></r>";

struct CPlace {
  std::string file;
  int32_t line;
  int32_t column;
  bool operator==(const CPlace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CPlace& place) {
  return out << place.file << ":" << place.line << ":" << place.column;
}

class SourceLocation : public testing::Test {
protected:
  void SetUp() override {
    folder.Write("in.xml", kSource);
    folder.Write("sub/other.xml", kOther);
    folder.Write("style.xsl", Stylesheet("<xsl:strip-space elements='doc'/><xsl:template match='/'/>"));
    Core::XInterface<XsltPrivate::CStylesheetLoader> loader(new XsltPrivate::CStylesheetLoader(implementation.Get()));
    compiled = loader->LoadFromUri(folder.Url("style.xsl"));
    locations = implementation->GetLocationHandlerFactory()->CreateLocationHandler();
    locations->SetParent(compiled->GetLocationHandler());
    run = new XsltPrivate::CTopLevelContext(compiled->GetPlan(), locations.Get(), implementation.Get());
    output = new XsltPrivate::COutputElementStack(static_cast<Xslt::COutputHandler*>(nullptr));
    root = new CContext(run.Get(), output.Get());
    CDocumentLoader::LoadSourceDocument(*root, folder.Url("in.xml"), nullptr, Dom::XNode());
  }
  void TearDown() override {
    if (root) root->EndScope();
    root = nullptr;
    run->Shutdown();
  }

  std::vector<Dom::XNode> Select(const char16_t* path) {
    Core::XInterface<Xpath::CExpr> expr;
    Xpath::CParser().Parse(expr, path);
    Core::XInterface<Xpath::CValue> value = root->Evaluate(expr.Get());
    std::vector<Dom::XNode> nodes;
    for (auto it = value->GetNodeSet()->CreateIterator(); it->GetNode(); it->Next()) nodes.push_back(it->GetNode());
    return nodes;
  }
  static CPlace Place(Xslt::CLocationHandler& handler, Dom::CNodeIdentity node) {
    Core::String publicId, systemId;
    CPlace place{"", 0, 0};
    if (handler.GetLocation(node, publicId, systemId, place.line, place.column))
      place.file = TestSupport::FileName(systemId);
    return place;
  }
  CPlace Place(const Dom::XNode& node) { return Place(*locations, node->GetIdentity()); }

  StylesheetTest::CTempFolder folder;
  Core::XInterface<StylesheetTest::CTestImplementation> implementation{new StylesheetTest::CTestImplementation};
  Core::XInterface<XsltPrivate::CCompiledStylesheet> compiled;
  Core::XInterface<Xslt::CLocationHandler> locations;
  Core::XInterface<XsltPrivate::CTopLevelContext> run;
  Core::XInterface<XsltPrivate::COutputElementStack> output;
  Core::XInterface<CContext> root;
};

// A node is placed where the parser stood in the document entity when the
// node was made; the places are those the parser has always reported.
TEST_F(SourceLocation, NodesOfTheSourceAndOfLoadedDocumentsArePlacedWhereTheyWereRead) {
  const std::vector<std::tuple<const char16_t*, CPlace>> cases = {
      {u"/", {"in.xml", 1, 5}},
      {u"/doc", {"in.xml", 6, 5}},
      {u"//e[@id='first']", {"in.xml", 7, 5}},
      {u"//e[@id='first']/@later", {"in.xml", 8, 11}},
      {u"//e[@id='first']/@third", {"in.xml", 9, 11}},
      {u"/doc/comment()", {"in.xml", 10, 6}},
      {u"/doc/processing-instruction()", {"in.xml", 11, 13}},
      {u"/doc/text()[contains(., 'cdata')]", {"in.xml", 13, 10}},
      {u"//e[@id='after-cdata']", {"in.xml", 13, 10}},
      {u"//e[@id='in-entity']", {"in.xml", 14, 7}},
      {u"//e[@id='in-entity']/text()", {"in.xml", 14, 7}},
      {u"//e[@id='after-entity']", {"in.xml", 14, 10}},
      {u"//e[@id='after-entity']/@def", {"in.xml", 14, 29}},
      {u"/doc/text()[contains(., 'more')]", {"in.xml", 16, 5}},
      {u"//e[@id='last']/text()", {"in.xml", 16, 23}},
      {u"document('sub/other.xml')", {"other.xml", 1, 1}},
      {u"document('sub/other.xml')/r/s[1]/@b", {"other.xml", 3, 5}},
      {u"document('sub/other.xml')/r/s[2]/text()", {"other.xml", 4, 10}},
  };
  for (const auto& [path, expected] : cases) {
    std::vector<Dom::XNode> nodes = Select(path);
    ASSERT_EQ(nodes.size(), 1u) << Core::ToUtf8(path);
    EXPECT_EQ(Place(nodes[0]), expected) << Core::ToUtf8(path);
    // Asked again, after other nodes were asked for.
    EXPECT_EQ(Place(nodes[0]), expected) << Core::ToUtf8(path);
  }
}

// Every node of the document, attributes included, is placed as a handler
// told of each node while the same file is parsed with the same rules would
// place it.
TEST_F(SourceLocation, EveryNodeIsPlacedAsAParseThatRecordsEachNodePlacesIt) {
  Core::XInterface<Xslt::CLocationHandler> eager = implementation->GetLocationHandlerFactory()->CreateLocationHandler();
  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(7));
  Dom::XNode copy = factory->CreateDocument();
  Core::XInterface<Xslt::CBasicInputHandler> input(new Xslt::CBasicInputHandler(implementation.Get()));
  input->SetUri(folder.Url("in.xml"));
  input->SetDocumentHandler(factory->CreateDocumentHandler(copy, compiled->GetStylesheet()->GetSpaceRules(), eager.Get()).Get());
  input->Parse();

  std::vector<Dom::XNode> nodes = Select(u"//node() | //@* | /");
  ASSERT_EQ(nodes.size(), 25u);
  for (const Dom::XNode& node : nodes) {
    Dom::CNodeIdentity same{copy->GetIdentity().documentNumber, node->GetIdentity().nodeIndex};
    CPlace expected = Place(*eager, same);
    EXPECT_EQ(expected.file, "in.xml");
    EXPECT_EQ(Place(node), expected) << Core::ToUtf8(node->GetNodeName());
  }
}

// A document of many buffers' worth, of every shape a node is made after:
// the sum of its nodes' places, weighted by node index, is the one the
// parser has always given.
TEST_F(SourceLocation, PlacesOfALargeDocumentStayAsTheyWere) {
  std::string text = "<?xml version='1.0'?>\r\n<!DOCTYPE t [<!ENTITY e '<i>in</i>'>]>\r\n<t>";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 6) {
      case 0: text += "<row id='" + n + "'\r\n  b=\"x&amp;y\">text " + n + "</row>\r\n"; break;
      case 1: text += "<a>&#x41;&lt;" + n + "&e;tail</a >\n"; break;
      case 2: text += "<![CDATA[c\r\nd]]><!--c-->\r<?p d?>"; break;
      case 3: text += "<b\n/>" + std::string(size_t(i % 97), ' ') + "]x\r\n"; break;
      case 4: text += "<c>" + std::string(size_t(i % 1500), 'z') + "</c>"; break;
      default: text += "\xE2\x98\xBA<d><e/></d\n>\n"; break;
    }
  }
  text += "</t>";
  folder.Write("large.xml", text);
  Core::XInterface<Xslt::CLocationHandler> handler = implementation->GetLocationHandlerFactory()->CreateLocationHandler();
  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(7));
  Dom::XNode document = factory->CreateDocument();
  Core::XInterface<Xslt::CBasicInputHandler> input(new Xslt::CBasicInputHandler(implementation.Get()));
  input->SetUri(folder.Url("large.xml"));
  input->SetDocumentHandler(factory->CreateDocumentHandler(document, nullptr, handler.Get()).Get());
  input->Parse();
  uint64_t sum = 0;
  uint32_t count = 0;
  for (uint32_t index = 0; index < 40000; ++index) {
    CPlace place = Place(*handler, {document->GetIdentity().documentNumber, index});
    if (place.line == 0) continue;
    ++count;
    sum += uint64_t(index) * uint64_t(place.line * 1000 + place.column);
  }
  EXPECT_EQ(count, 11002u);
  EXPECT_EQ(sum, 181701435763239u);
}

// A file written over since it was read would place its nodes wrongly: they
// get no place, and the report that asks still goes out.
TEST_F(SourceLocation, AFileChangedSinceItWasReadPlacesNoNode) {
  Dom::XNode last = Select(u"//e[@id='last']")[0];
  // The same nodes, placed otherwise.
  std::string moved = kSource;
  moved.replace(moved.find("<e id='last'>"), 13, "<e   id='last'>");
  folder.Write("in.xml", moved);
  EXPECT_EQ(Place(last), (CPlace{"", 0, 0}));
  Core::String base;
  EXPECT_TRUE(locations->GetBaseUri(last->GetIdentity(), base));
  EXPECT_EQ(base, folder.Url("in.xml"));
}

// Copying over the file and setting its time back, as restoring tools do,
// leaves its size and time as they were; the places would still be wrong.
TEST_F(SourceLocation, AFileRewrittenInPlaceWithItsTimeSetBackPlacesNoNode) {
  Dom::XNode last = Select(u"//e[@id='last']")[0];
  std::string path;
  ASSERT_TRUE(Core::StringToUtf8(folder.Url("in.xml"), path));
  path.erase(0, 7);  // file://
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // The same length and the same nodes, the last element a line further down.
  std::string moved = kSource;
  moved.replace(moved.find("\r\n  <e id='last'>"), 17, "\r\n\r\n<e id='last'>");
  ASSERT_EQ(moved.size(), std::string(kSource).size());
  folder.Write("in.xml", moved);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(Place(last), (CPlace{"", 0, 0}));
}

// A file replaced by a pipe is not opened again: opening a pipe would wait
// for a writer for ever.
TEST_F(SourceLocation, AFileReplacedByAPipeIsNotOpened) {
  Dom::XNode last = Select(u"//e[@id='last']")[0];
  std::string path;
  ASSERT_TRUE(Core::StringToUtf8(folder.Url("in.xml"), path));
  path.erase(0, 7);  // file://
  ASSERT_EQ(::unlink(path.c_str()), 0);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(Place(last), (CPlace{"", 0, 0}));
  ::unlink(path.c_str());
}

// A document read through document() that is a pipe is read as it comes
// and its nodes placed as they are made; one read through a link is placed
// under the link's name; a name asked again gives the same document.
TEST_F(SourceLocation, DocumentsReadFromAPipeOrThroughALinkArePlaced) {
  std::string folderPath;
  ASSERT_TRUE(Core::StringToUtf8(folder.Url(""), folderPath));
  folderPath.erase(0, 7);  // file://
  ASSERT_EQ(::mkfifo((folderPath + "pipe.xml").c_str(), 0600), 0);
  std::thread writer([&] {
    int fd = ::open((folderPath + "pipe.xml").c_str(), O_WRONLY);
    if (fd < 0) return;
    for (size_t done = 0; done < std::strlen(kOther);) {
      ssize_t n = ::write(fd, kOther + done, std::strlen(kOther) - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::close(fd);
  });
  std::vector<Dom::XNode> piped = Select(u"document('pipe.xml')/r/s[1]/@b");
  writer.join();
  ASSERT_EQ(piped.size(), 1u);
  EXPECT_EQ(Place(piped[0]), (CPlace{"pipe.xml", 3, 5}));
  ::unlink((folderPath + "pipe.xml").c_str());

  ASSERT_EQ(::symlink("sub/other.xml", (folderPath + "link.xml").c_str()), 0);
  std::vector<Dom::XNode> linked = Select(u"document('link.xml')/r/s[2]/text()");
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(Place(linked[0]), (CPlace{"link.xml", 4, 10}));
  EXPECT_EQ(Select(u"document('link.xml')/r/s[2]/text()")[0], linked[0]);
  EXPECT_EQ(Select(u"document('sub/../link.xml')/r/s[2]/text()")[0], linked[0]);
}

// The read calls this process has made so far, or -1 where the system does
// not count them.
long ReadCalls() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long value;
  while (in >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// A small file that document() loads is read with one call, and a name
// asked again reads nothing.
TEST_F(SourceLocation, ASmallDocumentIsReadWithOneCall) {
  long base = ReadCalls(), idle = ReadCalls() - base;
  if (base < 0) GTEST_SKIP() << "no count of read calls";
  base = ReadCalls();
  std::vector<Dom::XNode> first = Select(u"document('sub/other.xml')");
  EXPECT_EQ(ReadCalls() - base - idle, 1);
  base = ReadCalls();
  EXPECT_EQ(Select(u"document('sub/other.xml')"), first);
  EXPECT_EQ(ReadCalls() - base - idle, 0);
  EXPECT_EQ(Place(Select(u"document('sub/other.xml')/r/s[1]/@b")[0]), (CPlace{"other.xml", 3, 5}));
}

TEST_F(SourceLocation, BaseUrisAreTheFilesTheNodesCameFrom) {
  Core::String resolved;
  EXPECT_TRUE(root->ResolveUri(u"x.xml", Select(u"//e[@id='last']/text()")[0], resolved));
  EXPECT_EQ(resolved, folder.Url("x.xml"));
  EXPECT_TRUE(root->ResolveUri(u"x.xml", Select(u"document('sub/other.xml')/r/s[2]")[0], resolved));
  EXPECT_EQ(resolved, folder.Url("sub/x.xml"));
}

} // namespace
