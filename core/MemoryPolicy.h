#pragma once
// Where a run stops being small, and the page arithmetic, for the three
// places that take memory from the system: the heap (core/HeapPolicy.h),
// the pool of document blocks (xml/tree/BlockPool.h) and the range of small
// blocks (app/SmallBlocks.cpp). While a run is small, the heap and the pool
// hold the pages it writes and no more, a small page at a time as each is
// first written: a run of a few milliseconds writes a few hundred
// kilobytes there, and a large page made present whole would cost it more
// than all it writes. (The small-block range is the exception: every run
// writes a slab of most block sizes in it, and its first large page faults
// in whole for less than those small pages would cost.) Past that size a
// run is large, and its memory is made present a large page's worth per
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

} // namespace Core
