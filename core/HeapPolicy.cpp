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

uintptr_t HeapEnd() { return reinterpret_cast<uintptr_t>(::sbrk(0)); }

// Pages from the heap end seen last to where it stands now.
class CHeapSteps {
public:
  void Grown(uintptr_t end, uintptr_t blockEnd) {
    std::lock_guard<std::mutex> hold(m_lock);
    uintptr_t seen = g_seenEnd.load(std::memory_order_relaxed);
    g_seenEnd.store(end, std::memory_order_relaxed);
    if (!m_start) {
      m_start = end;
      return;
    }
    // A heap given back in part is made present again from where it stands.
    if (end <= seen) return;
    if (!m_stepping) {
      // A small run's heap keeps the allocator's own small steps.
      if (IsSmallRun(end - m_start)) return;
      m_stepping = true;
    }
    Populate(seen, end, blockEnd);
    // The next step is asked to end on a large page: the allocator grows
    // the heap by what the block that does not fit needs, beyond the rest of
    // the heap, plus the pad, in whole small pages; a block of a small page
    // or less ends the step just there.
    uintptr_t step = std::clamp((end - m_start) / 8, kFirstStep, uintptr_t(kHeapStep));
    uintptr_t pad = LargePageCeil(end + step) - end - SMALL_PAGE_SIZE;
    if (pad != m_pad) {
      m_pad = pad;
      ::mallopt(M_TOP_PAD, int(pad));
    }
  }

private:
  // Each large page of the step as the choice has it, in one call. The
  // allocator has already written the head of the heap's rest behind the
  // block that made it grow: just past the old end for a small block, or
  // past the end of the block just taken. A large page holding either, and
  // the pieces at the ends that no large page covers, become small pages,
  // also in one call each, and are not timed for the choice.
  static void Populate(uintptr_t from, uintptr_t to, uintptr_t blockEnd) {
    for (uintptr_t page = LargePageFloor(from); page < to; page += LARGE_PAGE_SIZE) {
      uintptr_t start = std::max(page, from);
      uintptr_t stop = std::min(page + LARGE_PAGE_SIZE, to);
      bool written = Holds(page, from) || Holds(page, blockEnd);
      if (start == page && stop == page + LARGE_PAGE_SIZE && !written) {
        PopulatePages(reinterpret_cast<char*>(page), LARGE_PAGE_SIZE);
      } else {
        PopulateSmallPages(reinterpret_cast<char*>(start), stop - start);
      }
    }
  }

  static bool Holds(uintptr_t page, uintptr_t at) { return at - page < LARGE_PAGE_SIZE; }

  std::mutex m_lock;
  uintptr_t m_start = 0;
  uintptr_t m_pad = 0;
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
  uintptr_t end = HeapEnd();
  if (end != g_seenEnd.load(std::memory_order_relaxed)) g_steps.Grown(end, reinterpret_cast<uintptr_t>(block) + bytes);
}

#else

void UseHeapPolicy() {}
void NoteHeapEnd(const void*, size_t) {}

#endif

} // namespace Core
