#pragma once
// Where a run stops being small, and the page arithmetic, for the three
// places that take memory from the system: the heap (core/HeapPolicy.h),
// the pool of document blocks (xml/tree/BlockPool.h) and the range of small
// blocks (app/SmallBlocks.cpp). While a run is small, the heap and the pool
// hold the pages it writes and no more, a small page at a time as each is
// first written: a run of a few milliseconds writes a few hundred
// kilobytes there, and a large page made present whole would cost it more
// than all it writes. (The small-block range holds a run's first small
// blocks in slabs of a small page each, and its bigger slabs after them in
// large pages made present whole: every run writes a slab of most block
// sizes, and a run past a few blocks writes hundreds of small pages there.)
// Past that size a run is large, and its memory is made present a large page's worth per
// call before it is written (core/LargePages.h): where a fault traps to a
// hypervisor, a fault per small page costs more than the data written into
// it.
#include <cstddef>
#include <cstdint>

namespace Core {

constexpr size_t SMALL_PAGE_SIZE = 4096;
constexpr size_t LARGE_PAGE_SIZE = size_t(2) << 20;
// What each of the three may hold while a run is small: a large page's
// worth, so that a small run makes no large page present ahead of its
// writes.
constexpr size_t SMALL_RUN_BYTES = LARGE_PAGE_SIZE;

constexpr uintptr_t LargePageFloor(uintptr_t at) { return at & ~uintptr_t(LARGE_PAGE_SIZE - 1); }
constexpr uintptr_t LargePageCeil(uintptr_t at) { return LargePageFloor(at + LARGE_PAGE_SIZE - 1); }
constexpr uintptr_t SmallPageFloor(uintptr_t at) { return at & ~uintptr_t(SMALL_PAGE_SIZE - 1); }
constexpr uintptr_t SmallPageCeil(uintptr_t at) { return SmallPageFloor(at + SMALL_PAGE_SIZE - 1); }

// Whether a run that holds this many bytes in one of the three is small.
constexpr bool IsSmallRun(size_t bytes) { return bytes < SMALL_RUN_BYTES; }

// For memory filled from its start in pieces (the small-block range),
// starting on a large page: what to make present when the piece that starts
// `at` bytes in is first cut, all below it being present. Nothing while the
// run is small; the first piece of each large page after makes that page
// present whole, in one call.
struct CPresentSpan {
  size_t from = 0;
  size_t to = 0;
  constexpr bool operator==(const CPresentSpan&) const = default;
};

static_assert(SMALL_RUN_BYTES % LARGE_PAGE_SIZE == 0, "a small run's part of the range ends on a large page");

constexpr CPresentSpan SpanToMakePresent(size_t at) {
  if (IsSmallRun(at) || at % LARGE_PAGE_SIZE != 0) return {};
  return {at, at + LARGE_PAGE_SIZE};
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
