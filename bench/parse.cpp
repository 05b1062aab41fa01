// Times the XML parser on a generated document (40 MB unless given), with
// no handler and with the tree builder, and reports MB/s and memory. The
// document goes to its file piece by piece and is never held whole, so the
// peak of this process is what the parser and the tree make it: the figure
// a user pays, program included.
//   bench_parse [megabytes] [file to keep the document in]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Uri.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/DocumentFactory.h"

namespace {

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes the document and returns its size in bytes.
size_t WriteDocument(const std::filesystem::path& file, double megabytes) {
  std::ofstream out(file, std::ios::binary);
  std::string piece = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog xmlns:x=\"urn:x\">\n";
  size_t written = 0;
  for (int i = 0; written + piece.size() < megabytes * 1e6; ++i) {
    std::string n = std::to_string(i);
    piece += "  <item id=\"i" + n + "\" type=\"book\" x:lang=\"en\">\n    <title>Title " + n +
             " &amp; more</title>\n    <price currency=\"EUR\">" + n +
             ".99</price>\n    <desc>A short description of the item, with some words in it, "
             "\xC3\xA9t\xC3\xA9 included.</desc>\n    <!-- note " + n + " -->\n  </item>\n";
    if (piece.size() >= 64 * 1024) {
      out << piece;
      written += piece.size();
      piece.clear();
    }
  }
  piece += "</catalog>\n";
  out << piece;
  return written + piece.size();
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
  double megabytes = argc > 1 ? std::atof(argv[1]) : 40.0;
  std::filesystem::path file = argc > 2 ? std::filesystem::path(argv[2])
                                        : std::filesystem::temp_directory_path() / "kelto-bench-parse.xml";
  const size_t bytes = WriteDocument(file, megabytes);
  Core::String url;
  if (!Uri::FileNameToUrl(Core::FromUtf8(file.string()), url)) return 1;
  const double mb = static_cast<double>(bytes) / 1e6;
  const double fileKb = static_cast<double>(bytes) / 1024.0;
  printf("document: %.1f MB in %s\n", mb, file.string().c_str());

  Core::XInterface<Sxp::IParser> parser = Core::Make<XmlParserPrivate::CParserFactory>()->CreateParser();
  const long start = PeakRssKb();  // the program itself, before any document
  auto t0 = std::chrono::steady_clock::now();
  parser->Parse(url);
  double s = Seconds(t0);
  printf("parse only:        %.3f s  %.0f MB/s  peak %ld KB over the program's %ld KB\n", s, mb / s,
         PeakRssKb() - start, start);

  Core::XInterface<BasicXdm::CDocumentFactory> factory = Core::Make<BasicXdm::CDocumentFactory>(1);
  t0 = std::chrono::steady_clock::now();
  {
    Dom::XNode document = factory->CreateDocument();
    parser->SetDocumentHandler(factory->CreateDocumentHandler(document, nullptr, nullptr));
    parser->Parse(url);
    s = Seconds(t0);
    const long peak = PeakRssKb();
    printf("parse and build:   %.3f s  %.0f MB/s  process peak %ld KB = %.1f x the file (%.1f x over the program)\n", s,
           mb / s, peak, static_cast<double>(peak) / fileKb, static_cast<double>(peak - start) / fileKb);
    parser->SetDocumentHandler(nullptr);
  }
  if (argc <= 2) std::filesystem::remove(file);
  return 0;
}
