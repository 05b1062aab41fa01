#include "core/HeapPolicy.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Core {

#if defined(__GLIBC__)

namespace {

// The allocator's largest threshold for giving a block a mapping of its own.
constexpr int kHeapStep = 32 << 20;

std::atomic<bool> g_policy{false};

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

#else

void UseHeapPolicy() {}

#endif

} // namespace Core
