#include "core/HeapPolicy.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/LargePages.h"
#include "core/MemoryPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace Core {

#if defined(__GLIBC__)

namespace {

// The allocator's largest threshold for giving a block a mapping of its own.
constexpr int kHeapStep = 32 << 20;
// The heap grows by at least this much, and by an eighth of its size up to the
// allocator's threshold.
constexpr uintptr_t kFirstStep = LARGE_PAGE_SIZE;

constinit std::atomic<bool> g_policy{false};
constinit std::atomic<uintptr_t> g_seenEnd{0};
// A block that ends at or below this, in the heap as last seen, needs
// nothing made present.
constinit std::atomic<uintptr_t> g_enoughFor{0};

uintptr_t HeapEnd() { return reinterpret_cast<uintptr_t>(::sbrk(0)); }

// Large pages from the heap's start of stepping up to a little past the
// last block taken.
class CHeapSteps {
public:
  void Grown(uintptr_t end, uintptr_t blockStart, uintptr_t blockEnd) {
    std::lock_guard<std::mutex> hold(m_lock);
    uintptr_t seen = g_seenEnd.load(std::memory_order_relaxed);
    if (end != seen) {
      g_seenEnd.store(end, std::memory_order_relaxed);
      if (!m_start) {
        // What lies below is the heap before the first note, written.
        m_start = m_present = end;
        Enough();
        return;
      }
      // A heap given back in part is made present again from where it stands.
      if (end < m_present) m_present = end;
      if (!m_stepping && end > seen && end - m_start >= SMALL_HEAP_BYTES) {
        m_stepping = true;
        // The allocator may have written the head of the heap's rest where
        // the pages made present end.
        m_presentWritten = true;
      }
      if (m_stepping) {
        // The next step is asked to end on a large page: the allocator grows
        // the heap by what the block that does not fit needs, beyond the rest
        // of the heap, plus the pad, in whole small pages; a block of a small
        // page or less ends the step just there.
        uintptr_t step = std::clamp((end - m_start) / 8, kFirstStep, uintptr_t(kHeapStep));
        uintptr_t pad = LargePageCeil(end + step) - end - SMALL_PAGE_SIZE;
        if (pad != m_pad) {
          m_pad = pad;
          ::mallopt(M_TOP_PAD, int(pad));
        }
      }
    }
    // A block of a mapping of its own lies outside the heap.
    if (blockEnd > end || blockEnd < m_start) return;
    if (!m_stepping) {
      // A small run's heap keeps the allocator's own small steps, made
      // present as small pages a little past the last block, more at a
      // time as the heap grows, in one call: where a fault traps to a
      // hypervisor, a fault per page costs several times a page made
      // present by the call, and a call for each page nearly as much.
      CPresentSpan span = HeapSpanToMakePresent(m_present - m_start, blockEnd - m_start);
      uintptr_t to = std::min(end, m_start + span.to);
      if (to > m_present) {
        PopulateSmallPages(reinterpret_cast<char*>(m_present), to - m_present);
        m_present = to;
      }
      Enough();
      return;
    }
    // Present up to the large page that holds the block's end and what is
    // ahead past it: the next blocks, and the head of the heap's rest the
    // allocator writes behind them, land on pages made present already,
    // while a heap stepped far ahead is not written, and not held, until
    // its blocks are taken.
    uintptr_t to = std::min(end, LargePageCeil(blockEnd + HeapAhead(blockEnd - m_start)));
    if (to > m_present) {
      // A big block is an array grown to twice what it held, most often: its
      // first half is written at once, its free end perhaps never. The large
      // pages wholly in that end fault in as they are written.
      uintptr_t lazyFrom = std::max(m_present, LargePageCeil(blockStart + (blockEnd - blockStart) / 2));
      uintptr_t lazyTo = LargePageFloor(blockEnd);
      if (lazyFrom + LARGE_PAGE_SIZE <= lazyTo) {
        Populate(m_present, lazyFrom, blockEnd, m_presentWritten);
        AdvisePages(reinterpret_cast<char*>(lazyFrom), lazyTo - lazyFrom);
        Populate(lazyTo, to, blockEnd, false);
      } else {
        Populate(m_present, to, blockEnd, m_presentWritten);
      }
      m_present = to;
      m_presentWritten = false;
    }
    Enough();
  }

private:
  // Each large page as the choice has it, in one call. A large page the
  // allocator has already written (just past the old end, when the heap
  // first grows past a small run, or past the end of a block too big for
  // the margin), and the pieces at the ends that no large page covers,
  // become small pages, also in one call each, and are not timed for the
  // choice.
  static void Populate(uintptr_t from, uintptr_t to, uintptr_t blockEnd, bool fromWritten) {
    for (uintptr_t page = LargePageFloor(from); page < to; page += LARGE_PAGE_SIZE) {
      uintptr_t start = std::max(page, from);
      uintptr_t stop = std::min(page + LARGE_PAGE_SIZE, to);
      bool written = (fromWritten && Holds(page, from)) || Holds(page, blockEnd);
      if (start == page && stop == page + LARGE_PAGE_SIZE && !written) {
        PopulatePages(reinterpret_cast<char*>(page), LARGE_PAGE_SIZE);
      } else {
        PopulateSmallPages(reinterpret_cast<char*>(start), stop - start);
      }
    }
  }

  static bool Holds(uintptr_t page, uintptr_t at) { return at - page < LARGE_PAGE_SIZE; }

  void Enough() {
    g_enoughFor.store(HeapNeedsNothingBelow(m_present, g_seenEnd.load(std::memory_order_relaxed),
                                            HeapAhead(m_present - m_start)),
                      std::memory_order_relaxed);
  }

  std::mutex m_lock;
  uintptr_t m_start = 0;
  uintptr_t m_pad = 0;
  uintptr_t m_present = 0;
  bool m_presentWritten = false;
  bool m_stepping = false;
};

// Made before any code runs: operator new notes the heap from the start.
constinit CHeapSteps g_steps;

} // namespace

void UseHeapPolicy() {
  if (g_policy.exchange(true, std::memory_order_relaxed)) return;
  // Big blocks come from the heap as well; and freed memory at the top is
  // given back only beyond a step, so that a deep recursion that frees its
  // strings at the top of the heap and takes them again does not move the
  // heap's end each time.
  ::mallopt(M_MMAP_THRESHOLD, kHeapStep);
  ::mallopt(M_TRIM_THRESHOLD, 2 * kHeapStep);
}

void NoteHeapEnd(const void* block, size_t bytes) {
  uintptr_t blockEnd = reinterpret_cast<uintptr_t>(block) + bytes;
  uintptr_t seen = g_seenEnd.load(std::memory_order_relaxed);
  // Most blocks lie in the heap as it was last seen, well below what is
  // present: the heap's end is not even asked for them.
  if (blockEnd <= seen && blockEnd <= g_enoughFor.load(std::memory_order_relaxed)) return;
  g_steps.Grown(HeapEnd(), reinterpret_cast<uintptr_t>(block), blockEnd);
}

#else

void UseHeapPolicy() {}
void NoteHeapEnd(const void*, size_t) {}

#endif

} // namespace Core
