#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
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

// While the heap is small its pages are made present as it grows, as small
// pages in one call a step, rather than one fault at a time as its blocks
// are written. (The first test here: the heap steps from its first notes.)
TEST(HeapPolicy, ASmallHeapIsPresentAsItGrows) {
  Core::UseHeapPolicy();
  void* first = std::malloc(1024);
  ASSERT_NE(first, nullptr);
  Core::NoteHeapEnd(first, 1024);
  auto startEnd = reinterpret_cast<uintptr_t>(::sbrk(0));
  std::vector<void*> blocks;
  size_t missing = 0;
  bool grew = false;
  for (int i = 0; i < 96; ++i) {
    void* block = std::malloc(8 << 10);
    ASSERT_NE(block, nullptr);
    Core::NoteHeapEnd(block, 8 << 10);
    blocks.push_back(block);
    auto at = reinterpret_cast<uintptr_t>(block);
    // Only blocks of the heap the test grew (an allocator may map others).
    if (at < startEnd || at + (8 << 10) > reinterpret_cast<uintptr_t>(::sbrk(0))) continue;
    grew = true;
    missing += MissingPages((at + 4095) & ~uintptr_t(4095), at + (8 << 10));
  }
  for (void* block : blocks) std::free(block);
  std::free(first);
  if (!grew) GTEST_SKIP() << "the heap did not grow";
  EXPECT_EQ(missing, 0u);
}

// Once the heap has grown past its small start, each block is present
// before it is written, while what is present ahead of the blocks stays
// within a large page and a bit, however big the heap has grown: pages ahead
// of the writes are memory a run holds without using.
TEST(HeapPolicy, GrownHeapIsPresentBeforeItIsWrittenAndLittleAhead) {
  Core::UseHeapPolicy();
  auto startEnd = reinterpret_cast<uintptr_t>(::sbrk(0));
  std::vector<void*> blocks;
  size_t mostAhead = 0;
  size_t missingInBlocks = 0;
  for (int i = 0; i < 1600; ++i) {
    void* block = std::malloc(48 << 10);
    ASSERT_NE(block, nullptr);
    Core::NoteHeapEnd(block, 48 << 10);
    blocks.push_back(block);
    auto at = reinterpret_cast<uintptr_t>(block);
    auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (at < startEnd || at + (48 << 10) > end || end - startEnd < (8u << 20)) continue;
    missingInBlocks += MissingPages(at, at + (48 << 10));
    uintptr_t ahead = (at + (48 << 10) + 4095) & ~uintptr_t(4095);
    if (ahead < end) mostAhead = std::max(mostAhead, (end - ahead) / 4096 - MissingPages(ahead, end));
  }
  auto finalEnd = reinterpret_cast<uintptr_t>(::sbrk(0));
  for (void* block : blocks) std::free(block);
  if (finalEnd - startEnd < (32u << 20)) GTEST_SKIP() << "the heap did not grow";
  EXPECT_EQ(missingInBlocks, 0u);
  // A large page and a quarter, in small pages.
  EXPECT_LE(mostAhead, 640u);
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
