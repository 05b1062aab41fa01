#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/MemoryPolicy.h"

namespace {

using Core::CPresentSpan;
using Core::LARGE_PAGE_SIZE;

constexpr size_t kLarge = LARGE_PAGE_SIZE;

TEST(MemoryPolicy, RoundsToPages) {
  struct {
    uintptr_t at, smallFloor, smallCeil, largeFloor, largeCeil;
  } const cases[] = {
      {0, 0, 0, 0, 0},
      {1, 0, 4096, 0, kLarge},
      {4095, 0, 4096, 0, kLarge},
      {4096, 4096, 4096, 0, kLarge},
      {kLarge - 1, kLarge - 4096, kLarge, 0, kLarge},
      {kLarge, kLarge, kLarge, kLarge, kLarge},
      {kLarge + 4097, kLarge + 4096, kLarge + 8192, kLarge, 2 * kLarge},
      {uintptr_t(7) << 40, uintptr_t(7) << 40, uintptr_t(7) << 40, uintptr_t(7) << 40, uintptr_t(7) << 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Core::SmallPageFloor(c.at), c.smallFloor) << c.at;
    EXPECT_EQ(Core::SmallPageCeil(c.at), c.smallCeil) << c.at;
    EXPECT_EQ(Core::LargePageFloor(c.at), c.largeFloor) << c.at;
    EXPECT_EQ(Core::LargePageCeil(c.at), c.largeCeil) << c.at;
  }
}

// A small run holds no more than a large page in small pages in any of the
// three places, and the pool and the small-block range outgrow theirs
// within half a megabyte: a run that writes more there will write
// megabytes, which small pages would cost it a fault each.
TEST(MemoryPolicy, EachPlaceTakesSmallPagesForAtMostALargePage) {
  EXPECT_LE(Core::SMALL_HEAP_BYTES, kLarge);
  EXPECT_LE(Core::SMALL_POOL_BYTES, size_t(512) << 10);
  EXPECT_LE(Core::FIRST_SLABS * Core::SMALL_PAGE_SIZE, size_t(512) << 10);
}

// How far past what it wrote each place makes its pages present: an eighth
// of what it has grown, so that the run's growth decides. The heap keeps a
// small run's 32 KiB ahead and stays within a large page and a bit; the
// pool's small mapping starts from a single page, so that a run that cuts a
// block or two there makes present only the pages those blocks lie on, as it
// did when they faulted in one by one.
TEST(MemoryPolicy, EachPlaceMakesAnEighthOfItsGrowthPresentAhead) {
  constexpr size_t kKiB = 1024;
  struct {
    size_t (*ahead)(size_t);
    size_t grown, expected;
  } const cases[] = {
      {Core::HeapAhead, 0, 32 * kKiB},
      {Core::HeapAhead, 100 * kKiB, 32 * kKiB},
      {Core::HeapAhead, 256 * kKiB, 32 * kKiB},
      {Core::HeapAhead, 264 * kKiB, 36 * kKiB},
      {Core::HeapAhead, kLarge / 2, 128 * kKiB},
      {Core::HeapAhead, kLarge - 4096, 256 * kKiB},
      {Core::HeapAhead, kLarge, 256 * kKiB},
      {Core::HeapAhead, size_t(64) << 20, 256 * kKiB},
      {Core::PoolAhead, 0, 4 * kKiB},
      {Core::PoolAhead, 1000, 4 * kKiB},
      {Core::PoolAhead, 32 * kKiB, 4 * kKiB},
      {Core::PoolAhead, 33 * kKiB, 8 * kKiB},
      {Core::PoolAhead, 200 * kKiB, 28 * kKiB},
      {Core::PoolAhead, Core::SMALL_POOL_BYTES, 48 * kKiB},
      {Core::PoolAhead, size_t(64) << 20, 48 * kKiB},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.ahead(c.grown), c.expected) << (c.ahead == Core::HeapAhead ? "heap " : "pool ") << c.grown;
  // The first block of a tiny run: its page, no more.
  EXPECT_EQ(Core::PoolSpanToMakePresent(0, 1024), (CPresentSpan{0, 4096}));
  EXPECT_EQ(Core::PoolSpanToMakePresent(4096, 2048), CPresentSpan{});
  // Never past the mapping.
  EXPECT_EQ(Core::PoolSpanToMakePresent(Core::SMALL_POOL_BYTES - 8192, Core::SMALL_POOL_BYTES - 100).to,
            Core::SMALL_POOL_BYTES);
}

// A block in the heap as last seen is not asked about once that heap is
// present whole: nothing more could be made present for it.
TEST(MemoryPolicy, AHeapPresentWholeAsksAboutNoBlockInIt) {
  constexpr size_t kKiB = 1024;
  EXPECT_EQ(Core::HeapNeedsNothingBelow(900 * kKiB, 900 * kKiB, 128 * kKiB), 900 * kKiB);
  EXPECT_EQ(Core::HeapNeedsNothingBelow(900 * kKiB, 800 * kKiB, 128 * kKiB), 900 * kKiB);
  EXPECT_EQ(Core::HeapNeedsNothingBelow(900 * kKiB, 1000 * kKiB, 128 * kKiB), 836 * kKiB);
  EXPECT_EQ(Core::HeapNeedsNothingBelow(16 * kKiB, 1000 * kKiB, 64 * kKiB), 0u);
}

// A heap grown block by block, as the allocator's small steps have it, up to
// where it steps in large pages: each block, and the head of the heap's rest
// the allocator writes just past it, lies on pages made present by the time
// it is noted; a call comes once less than half of what is ahead is left,
// so a few dozen calls make two megabytes present rather than one call a
// page; and what is present past the last block is never more than the
// eighth, nor, while the run is small, more than 32 KiB.
TEST(MemoryPolicy, AGrowingHeapTakesAFewCallsAndHoldsLittleAhead) {
  constexpr size_t kHead = 32;  // the allocator's header of the heap's rest
  for (size_t block : {size_t(64), size_t(1024), size_t(8192), size_t(60000)}) {
    size_t present = 0;
    size_t calls = 0;
    for (size_t end = block; end <= Core::SMALL_HEAP_BYTES; end += block) {
      CPresentSpan span = Core::HeapSpanToMakePresent(present, end);
      if (span.to > span.from) {
        EXPECT_EQ(span.from, present) << block << " " << end;
        EXPECT_EQ(span.to % Core::SMALL_PAGE_SIZE, 0u) << block << " " << end;
        ++calls;
        present = span.to;
      }
      EXPECT_GE(present, end + kHead) << block << " " << end;
      EXPECT_LE(present - end, Core::HeapAhead(end)) << block << " " << end;
      if (end <= (size_t(256) << 10)) {
        EXPECT_LE(present - end, size_t(32) << 10) << block << " " << end;
      }
    }
    EXPECT_LE(calls, 64u) << block;
  }
  // One big block (a file read whole) is made present in one call.
  CPresentSpan big = Core::HeapSpanToMakePresent(size_t(40) << 10, size_t(1200) << 10);
  EXPECT_EQ(big.from, size_t(40) << 10);
  EXPECT_GE(big.to, (size_t(1200) << 10) + Core::HeapAhead(size_t(1200) << 10));
}

// A document's blocks cut one after another, doubling, across the small
// mapping: each lies on pages made present by the time it is cut, a few
// dozen calls make the whole mapping present rather than one fault a page,
// and what is present past the last block is never more than its eighth.
TEST(MemoryPolicy, APoolCutLikeADocumentTakesAFewCallsAndHoldsLittleAhead) {
  for (size_t first : {size_t(256), size_t(1024), size_t(8192)}) {
    size_t present = 0;
    size_t calls = 0;
    size_t end = 0;
    for (size_t block = first; end + block <= Core::SMALL_POOL_BYTES; block = std::min(2 * block, size_t(32) << 10)) {
      end += block;
      CPresentSpan span = Core::PoolSpanToMakePresent(present, end);
      if (span.to > span.from) {
        EXPECT_EQ(span.from, present) << first << " " << end;
        EXPECT_EQ(span.to % Core::SMALL_PAGE_SIZE, 0u) << first << " " << end;
        ++calls;
        present = span.to;
      }
      EXPECT_GE(present, end) << first << " " << end;
      EXPECT_LE(present - end, Core::PoolAhead(end)) << first << " " << end;
    }
    EXPECT_LE(calls, 24u) << first;
  }
}

// The small-block range, filled from its start in pieces: nothing is made
// present ahead in its first large page, which holds the first slabs; each
// large page after it is made present whole by its first piece, every byte
// once.
TEST(MemoryPolicy, WhatAPieceMakesPresent) {
  constexpr size_t kPiece = 64 << 10;
  constexpr size_t kSmall = kLarge;
  struct {
    size_t at;
    CPresentSpan span;
  } const cases[] = {
      {0, {}},
      {kPiece, {}},
      {kSmall - kPiece, {}},
      {kSmall, {kSmall, kSmall + kLarge}},
      {kSmall + kPiece, {}},
      {kSmall + kLarge - kPiece, {}},
      {kSmall + kLarge, {kSmall + kLarge, kSmall + 2 * kLarge}},
      {kSmall + 5 * kLarge, {kSmall + 5 * kLarge, kSmall + 6 * kLarge}},
  };
  for (const auto& c : cases) EXPECT_EQ(Core::SpanToMakePresent(c.at), c.span) << c.at;
  size_t present = kSmall;
  for (size_t at = 0; at < kSmall + 4 * kLarge; at += kPiece) {
    CPresentSpan span = Core::SpanToMakePresent(at);
    if (span.to == span.from) {
      EXPECT_TRUE(at < kSmall || at < present) << at;
      continue;
    }
    EXPECT_EQ(span.from, present) << at;
    present = span.to;
  }
  EXPECT_EQ(present, kSmall + 4 * kLarge);
}

// The small-block range's slabs: a run's first slabs are a small page each,
// all in the range's first large page, which nothing makes present ahead,
// so that a run of a few blocks writes a few small pages; the bigger slabs
// after start on the next large page, made present whole by the first.
TEST(MemoryPolicy, WhereSlabsLie) {
  using Core::SlabPlace;
  using Core::SlabSizeAt;
  size_t end = 0;
  size_t firstSlabsBytes = 0;
  for (size_t n = 0; n < Core::FIRST_SLABS + 70; ++n) {
    Core::CSlabPlace slab = SlabPlace(n);
    EXPECT_GE(slab.at, end) << n;  // in order, never overlapping
    end = slab.at + slab.size;
    EXPECT_EQ(slab.at % slab.size, 0u) << n;
    EXPECT_EQ(SlabSizeAt(slab.at), slab.size) << n;
    EXPECT_EQ(SlabSizeAt(end - 1), slab.size) << n;
    if (n < Core::FIRST_SLABS) {
      EXPECT_EQ(slab.size, Core::SMALL_PAGE_SIZE) << n;
      EXPECT_LE(end, kLarge) << n;
      EXPECT_EQ(Core::SpanToMakePresent(slab.at), CPresentSpan{}) << n;
      firstSlabsBytes += slab.size;
    } else {
      EXPECT_GE(slab.at, kLarge) << n;
    }
  }
  // Each of the first slabs is made present once, by a slab cut no later
  // than itself, a few slabs a call; nothing past them.
  std::vector<int> madePresent(Core::FIRST_SLABS, 0);
  for (size_t n = 0; n < Core::FIRST_SLABS + 70; ++n) {
    CPresentSpan span = Core::FirstSlabsToMakePresent(n);
    if (span.to == span.from) continue;
    EXPECT_LT(n, Core::FIRST_SLABS);
    EXPECT_EQ(span.from, SlabPlace(n).at) << n;
    EXPECT_LE(span.to - span.from, Core::FIRST_SLABS_PER_CALL * Core::SMALL_PAGE_SIZE) << n;
    for (size_t at = span.from; at < span.to; at += Core::SMALL_PAGE_SIZE) ++madePresent[at / Core::SMALL_PAGE_SIZE];
  }
  for (size_t n = 0; n < Core::FIRST_SLABS; ++n) EXPECT_EQ(madePresent[n], 1) << n;
  // A run of a few blocks holds at most this much there.
  EXPECT_LE(firstSlabsBytes, size_t(256) << 10);
  Core::CSlabPlace firstBig = SlabPlace(Core::FIRST_SLABS);
  EXPECT_EQ(firstBig.at, kLarge);
  EXPECT_EQ(Core::SpanToMakePresent(firstBig.at), (CPresentSpan{kLarge, 2 * kLarge}));
}

} // namespace
