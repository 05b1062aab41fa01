#pragma once
// Where a run stops being small, and the page arithmetic, for the three
// places that take memory from the system: the heap (core/HeapPolicy.h),
// the pool of document blocks (xml/tree/BlockPool.h) and the range of small
// blocks (app/SmallBlocks.cpp). Each takes small pages while the run is
// small there, and large ones as soon as the run grows past that: a run of
// a few milliseconds writes a few hundred kilobytes, and a large page made
// present whole would cost it more than all it writes, while a run that has
// outgrown its small pages will write megabytes, and where a fault traps to
// a hypervisor a fault per small page costs more than the data written into
// it. Large pages are made present a large page's worth per call, before
// they are written (core/LargePages.h).
#include <cstddef>
#include <cstdint>

namespace Core {

constexpr size_t SMALL_PAGE_SIZE = 4096;
constexpr size_t LARGE_PAGE_SIZE = size_t(2) << 20;
// What the heap and the pool may hold in small pages. Every run's heap holds
// about half a megabyte of buffers and tables. The pool cuts a document's
// node blocks whole as they double, so a small run's few written pages there
// may be spread over a few hundred kilobytes; a run that cuts past that is
// reading a document of hundreds of kilobytes at least. (The small-block
// range's small part is FIRST_SLABS below.)
constexpr size_t SMALL_HEAP_BYTES = LARGE_PAGE_SIZE;
constexpr size_t SMALL_POOL_BYTES = size_t(384) << 10;

constexpr uintptr_t LargePageFloor(uintptr_t at) { return at & ~uintptr_t(LARGE_PAGE_SIZE - 1); }
constexpr uintptr_t LargePageCeil(uintptr_t at) { return LargePageFloor(at + LARGE_PAGE_SIZE - 1); }
constexpr uintptr_t SmallPageFloor(uintptr_t at) { return at & ~uintptr_t(SMALL_PAGE_SIZE - 1); }
constexpr uintptr_t SmallPageCeil(uintptr_t at) { return SmallPageFloor(at + SMALL_PAGE_SIZE - 1); }

// How far past what it has written a place makes its pages present, once it
// has grown that much from its start: an eighth of its growth, as the heap's
// steps are, so that the run's growth decides how much a call makes present;
// at least a small page and the place's least, at most its most.
constexpr size_t AheadOfGrowth(size_t grown, size_t least, size_t most) {
  size_t ahead = SmallPageCeil(grown / 8);
  if (ahead < SMALL_PAGE_SIZE) ahead = SMALL_PAGE_SIZE;
  if (ahead < least) return least;
  return ahead < most ? ahead : most;
}

// The heap, at least what a small run's heap holds ahead, and at most an
// eighth of SMALL_HEAP_BYTES, where the heap goes on in large pages.
constexpr size_t HEAP_LEAST_AHEAD = size_t(32) << 10;

constexpr size_t HeapAhead(size_t grown) { return AheadOfGrowth(grown, HEAP_LEAST_AHEAD, SMALL_HEAP_BYTES / 8); }

// The pool's small mapping, from a single page: a tiny run's first blocks
// there take no page they do not lie on.
constexpr size_t PoolAhead(size_t grown) { return AheadOfGrowth(grown, 0, SMALL_POOL_BYTES / 8); }

// For the small-block range, filled from its start in pieces: what to make
// present when the piece that starts `at` bytes in is first cut, all below
// it being present. Nothing in the first large page, which holds the first
// slabs; the first piece of each large page after makes that page present
// whole, in one call.
struct CPresentSpan {
  size_t from = 0;
  size_t to = 0;
  constexpr bool operator==(const CPresentSpan&) const = default;
};

constexpr CPresentSpan SpanToMakePresent(size_t at) {
  if (at < LARGE_PAGE_SIZE || at % LARGE_PAGE_SIZE != 0) return {};
  return {at, at + LARGE_PAGE_SIZE};
}

// What to make present, as small pages in one call, when a place filled
// from its start has written up to `end` and the pages up to `present` are
// present, `ahead` being what it keeps present past what it wrote. Nothing
// while more than half of that is left, so that each call makes at least
// that half present: a place that grows in small steps takes a few dozen
// calls for its first megabytes rather than one a page.
constexpr CPresentSpan SpanToMakePresentAhead(size_t present, size_t end, size_t ahead) {
  if (end + ahead / 2 <= present) return {};
  return {present, SmallPageFloor(end + ahead)};
}

// For the heap while it is small, in offsets from its first block noted:
// when a block that ends at blockEnd is noted.
constexpr CPresentSpan HeapSpanToMakePresent(size_t present, size_t blockEnd) {
  return SpanToMakePresentAhead(present, blockEnd, HeapAhead(blockEnd));
}

// Where a block noted in the heap needs nothing made present: below where
// more than half of what is ahead is left, or anywhere once the heap as last
// seen is present whole, since nothing more can be made present until it
// grows. Such blocks are not even asked about.
constexpr size_t HeapNeedsNothingBelow(size_t present, size_t heapEnd, size_t ahead) {
  if (present >= heapEnd) return present;
  return present > ahead / 2 ? present - ahead / 2 : 0;
}

// For the pool's small mapping, in offsets from its start: when a block that
// ends at blockEnd is cut, or grown to end there. Never past the mapping.
constexpr CPresentSpan PoolSpanToMakePresent(size_t present, size_t blockEnd) {
  CPresentSpan span = SpanToMakePresentAhead(present, blockEnd, PoolAhead(blockEnd));
  if (span.to > SMALL_POOL_BYTES) span.to = SMALL_POOL_BYTES;
  if (span.to <= span.from) return {};
  return span;
}

// The small-block range: slabs of blocks of one size each, cut one after
// another. The first FIRST_SLABS are a small page each, in the range's first
// large page, whose pages are made present as small pages a few slabs ahead
// of those cut (FirstSlabsToMakePresent); the rest are
// SLAB_SIZE each, from the second large page on, each large page made
// present whole by its first slab (SpanToMakePresent).
constexpr size_t FIRST_SLABS = 32;
constexpr size_t SLAB_SIZE = size_t(64) << 10;

struct CSlabPlace {
  size_t at = 0;
  size_t size = 0;
};

static_assert(FIRST_SLABS * SMALL_PAGE_SIZE <= LARGE_PAGE_SIZE, "the first slabs lie in the first large page");

// Where the nth slab lies in the range, and its size.
constexpr CSlabPlace SlabPlace(size_t n) {
  if (n < FIRST_SLABS) return {n * SMALL_PAGE_SIZE, SMALL_PAGE_SIZE};
  return {LARGE_PAGE_SIZE + (n - FIRST_SLABS) * SLAB_SIZE, SLAB_SIZE};
}

// The first slabs' pages are made present a few slabs at a time, in one
// call as the first of them is cut: where a fault traps to a hypervisor, a
// fault per small page costs several times a page made present by the call.
constexpr size_t FIRST_SLABS_PER_CALL = 8;

// What to make present, as small pages, when the nth slab is cut: nothing
// past the first slabs (SpanToMakePresent makes their large pages present).
constexpr CPresentSpan FirstSlabsToMakePresent(size_t n) {
  if (n >= FIRST_SLABS || n % FIRST_SLABS_PER_CALL != 0) return {};
  size_t end = n + FIRST_SLABS_PER_CALL < FIRST_SLABS ? n + FIRST_SLABS_PER_CALL : FIRST_SLABS;
  return {n * SMALL_PAGE_SIZE, end * SMALL_PAGE_SIZE};
}

// The size of the slab that holds the byte at that offset in the range.
constexpr size_t SlabSizeAt(size_t offset) { return offset < LARGE_PAGE_SIZE ? SMALL_PAGE_SIZE : SLAB_SIZE; }

} // namespace Core
