#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/HeapPolicy.h"

namespace {

// The small pages of a range of the heap that are not present.
size_t MissingPages(uintptr_t from, uintptr_t to) {
  constexpr uintptr_t kPage = 4096;
  from &= ~(kPage - 1);
  std::vector<unsigned char> present((to - from + kPage - 1) / kPage);
  if (::mincore(reinterpret_cast<void*>(from), to - from, present.data()) != 0) return present.size();
  size_t missing = 0;
  for (unsigned char page : present) missing += !(page & 1);
  return missing;
}

// Once the heap has grown past its small start, each step it grows by is
// present before the blocks in it are written, up to the heap's end.
TEST(HeapPolicy, GrownHeapIsPresentBeforeItIsWritten) {
  Core::UseHeapPolicy();
  auto startEnd = reinterpret_cast<uintptr_t>(::sbrk(0));
  std::vector<void*> blocks;
  uintptr_t lastEnd = 0;
  uintptr_t lastBlock = 0;
  for (int i = 0; i < 384; ++i) {
    void* block = std::malloc(48 << 10);
    ASSERT_NE(block, nullptr);
    Core::NoteHeapEnd(block, 48 << 10);
    blocks.push_back(block);
    auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (end != lastEnd) {
      lastEnd = end;
      lastBlock = reinterpret_cast<uintptr_t>(block);
    }
  }
  bool grew = lastEnd - startEnd >= (8u << 20) && lastBlock >= startEnd;
  size_t missing = grew ? MissingPages(lastBlock, lastEnd) : 0;
  for (void* block : blocks) std::free(block);
  // An allocator that does not grow the heap by its end has nothing to make.
  if (!grew) GTEST_SKIP() << "the heap did not grow";
  EXPECT_EQ(missing, 0u);
}

// Noting a heap that has not grown changes nothing and is safe at any time.
TEST(HeapPolicy, NotingAnUnchangedHeapIsHarmless) {
  void* block = std::malloc(1024);
  ASSERT_NE(block, nullptr);
  auto before = reinterpret_cast<uintptr_t>(::sbrk(0));
  Core::NoteHeapEnd(block, 1024);
  Core::NoteHeapEnd(block, 1024);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(::sbrk(0)), before);
  std::free(block);
}

} // namespace
