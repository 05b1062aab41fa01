#pragma once
// What the transformation benchmarks share: the input files they write at
// run time, and one run of the processor over them.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "core/String.h"
#include "xslt/processor/BasicXsltImplementation.h"
#include "xslt/processor/Processor.h"

namespace Bench {

inline Core::String Url(const std::filesystem::path& path) { return Core::FromUtf8("file://" + path.string()); }

inline void Write(const std::filesystem::path& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

// start, count items (item i written by item(out, i)), end.
template <class Item>
void WriteItems(const std::filesystem::path& path, const char* start, int count, Item item, const char* end) {
  std::ofstream out(path, std::ios::binary);
  out << start;
  for (int i = 0; i < count; ++i) item(out, i);
  out << end;
}

// A root r of count elements, element i written by element(out, i).
template <class Element>
void WriteElements(const std::filesystem::path& path, int count, Element element) {
  WriteItems(path, "<r>", count, element, "</r>\n");
}

// Transforms document with stylesheet into output through the packages of
// implementation; returns the seconds of the transformation alone, without
// the set-up. Failures pass out.
inline double Process(Xslt::CBasicXsltImplementation* implementation, const std::filesystem::path& document,
                      const std::filesystem::path& stylesheet, const std::filesystem::path& output) {
  Core::XInterface<Xslt::CProcessor> processor(new Xslt::CProcessor(implementation));
  processor->SetSourceUri(Url(document));
  processor->SetStylesheetUri(Url(stylesheet));
  processor->SetOutputUri(Url(output));
  auto start = std::chrono::steady_clock::now();
  processor->Process();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace Bench
