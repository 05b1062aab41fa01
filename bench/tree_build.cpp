// Times the tree builder on a generated document of about 40 MB of markup,
// fed as the parser would feed it, and reports the memory of the tree.
//   bench_tree_build [megabytes]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LargePages.h"
#include "core/String.h"
#include "xml/tree/DocumentFactory.h"
#include "xml/tree/DocumentStore.h"
#include "xml/tree/Dom.h"

namespace {

// The four kinds of builder call replayed below; an END event names nothing, because EndElement
// closes whichever element is innermost.
enum EKind { START, END, ATTR, TEXT };
// Names and text are kept as offsets into the shared pool rather than as strings. For ATTR, offset
// and length name the attribute and valueOffset and valueLength give its value; the other kinds
// leave the value fields zero.
struct CEvent {
  EKind kind;
  size_t offset, length;  // into the string pool
  size_t valueOffset, valueLength;
};

// ru_maxrss is a high-water mark, so the growth reported later is the rise of the peak, not the
// memory in use at that moment.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
  // atof gives 0 for a non-numeric argument; the loop then never runs, and the document holds only
  // the empty catalog.
  double megabytes = argc > 1 ? std::atof(argv[1]) : 40.0;
  Core::String pool;
  std::vector<CEvent> events;
  size_t markupBytes = 0;
  // Appends s and returns the offset where it starts. The pool only grows, so offsets stay valid,
  // while pointers into it are taken only after generation ends.
  auto add = [&](const Core::String& s) {
    size_t at = pool.size();
    pool += s;
    return at;
  };
  // Names shared by every item are added once, so all items refer to the same pool ranges.
  size_t nCatalog = add(u"catalog"), nItem = add(u"item"), nTitle = add(u"title"), nPrice = add(u"price"),
         nDesc = add(u"desc"), nId = add(u"id"), nType = add(u"type"), vBook = add(u"book"),
         ws = add(u"\n  "), desc = add(u"A short description of the item, with some words in it.");
  events.push_back({START, nCatalog, 7, 0, 0});
  markupBytes += 10;
  // Runs until the markup estimate reaches the requested size. Each pass adds 14 events and two
  // pool strings; for i = 5 these are "5" and "Title 5".
  for (int i = 0; markupBytes < megabytes * 1e6; ++i) {
    std::string n = std::to_string(i);
    size_t id = add(Core::FromUtf8(n));
    size_t title = add(u"Title " + Core::FromUtf8(n));
    events.push_back({TEXT, ws, 3, 0, 0});
    events.push_back({START, nItem, 4, 0, 0});
    // The id attribute's value and the price text both point at the same pool range as the number.
    events.push_back({ATTR, nId, 2, id, n.size()});
    events.push_back({ATTR, nType, 4, vBook, 4});
    events.push_back({START, nTitle, 5, 0, 0});
    // "Title " is 6 units, so for i = 123 the length is 9.
    events.push_back({TEXT, title, 6 + n.size(), 0, 0});
    events.push_back({END, 0, 0, 0, 0});
    events.push_back({START, nPrice, 5, 0, 0});
    events.push_back({TEXT, id, n.size(), 0, 0});
    events.push_back({END, 0, 0, 0, 0});
    events.push_back({START, nDesc, 4, 0, 0});
    events.push_back({TEXT, desc, 56, 0, 0});
    events.push_back({END, 0, 0, 0, 0});
    events.push_back({END, 0, 0, 0, 0});
    // <item id="N" type="book"><title>Title N</title><price>N</price><desc>...</desc></item> and the indent
    markupBytes += 3 + 26 + n.size() + 21 + n.size() + 15 + n.size() + 21 + 56 + 7;
  }
  // Closes the catalog. Each item opens four elements and closes four, so the builder ends
  // balanced.
  events.push_back({END, 0, 0, 0, 0});
  // Taken after the pool and events exist, so their memory is left out of the reported growth.
  long rssBefore = PeakRssKb();

  Core::XInterface<BasicXdm::CDocumentFactory> factory(new BasicXdm::CDocumentFactory(1));
  auto t0 = std::chrono::steady_clock::now();
  Dom::XNode doc = factory->CreateDocument();
  {
    // The block ends before t1, so the builder's destruction is counted in the build time.
    auto builder = factory->CreateDocumentHandler(doc, nullptr, nullptr);
    builder->StartDocument();
    for (const CEvent& e : events) {
      switch (e.kind) {
        case START:
          builder->StartElement(Core::StringView(pool).substr(e.offset, e.length));
          break;
        case END:
          builder->EndElement();
          break;
        case ATTR:
          builder->StartAttribute(Core::StringView(pool).substr(e.offset, e.length));
          builder->Characters(pool.data() + e.valueOffset, int32_t(e.valueLength));
          builder->EndAttribute();
          break;
        case TEXT:
          builder->Characters(pool.data() + e.offset, int32_t(e.length));
          break;
      }
    }
    builder->EndDocument();
  }
  auto t1 = std::chrono::steady_clock::now();
  // Node blocks are summed as bytes and text blocks as UTF-16 units, which is why the latter are
  // scaled by sizeof(char16_t).
  auto* store = static_cast<Dom::CDocumentNode*>(doc.Get())->store;
  size_t treeBytes = 0;
  for (const auto& block : store->nodeBlocks) treeBytes += block.size;
  for (const auto& block : store->textBlocks) treeBytes += block.size * sizeof(char16_t);

  // Walk the whole tree and take the string value of the root.
  auto t2 = std::chrono::steady_clock::now();
  size_t nodes = 0;
  // Iterative preorder walk: descend to the first child, otherwise climb until some ancestor has a
  // next sibling. Attributes are counted, not visited.
  for (Dom::CNode* n = doc.Get(); n;) {
    ++nodes;
    nodes += size_t(n->AttributeCount());
    if (Dom::CNode* c = n->FirstChild()) {
      n = c;
      continue;
    }
    while (n && !n->NextSibling()) n = n->Parent();
    // n is null here only when the climb has gone past the document node, which ends the walk.
    n = n ? n->NextSibling() : nullptr;
  }
  size_t valueLength = doc->GetStringValue().size();
  auto t3 = std::chrono::steady_clock::now();

  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("markup %.1f MB, %zu events, %zu nodes\n", markupBytes / 1e6, events.size(), nodes);
  // Throughput is markup megabytes over build seconds; 40 MB built in 500 ms gives 80 MB/s.
  std::printf("build %.1f ms (%.0f MB/s of markup)\n", ms(t0, t1), markupBytes / 1e6 / (ms(t0, t1) / 1000));
  std::printf("tree blocks %.1f MB (%.2fx the markup), peak RSS growth %.1f MB\n", treeBytes / 1e6,
              double(treeBytes) / double(markupBytes), (PeakRssKb() - rssBefore) / 1e3);
  std::printf("walk + string value (%zu units) %.1f ms\n", valueLength, ms(t2, t3));
  Core::CPageCounts pages = Core::GetPageCounts();
  std::printf("large pages' worth made present: %zu as large pages, %zu as small pages\n", pages.large, pages.small);
  return 0;
}
