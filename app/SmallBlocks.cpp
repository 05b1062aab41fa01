// The program's small blocks. A transformation makes and drops millions of
// small objects (run-time contexts, iterators, values, strings), and the C
// library's allocator spends about a third of a run on them once its
// per-thread caches overflow. Blocks of up to 256 bytes come instead from
// one reserved range of addresses, cut into slabs of one block size each,
// and go back to free lists of the thread that drops them; they are reused,
// never given back. Bigger blocks, and every block when the range cannot be
// reserved, come from malloc. A run's first slabs are a small page each,
// made present a few at a time (core/MemoryPolicy.h): a run that needs a
// few blocks holds a few small pages. The slabs after them are 64 KiB, in
// large pages (a stylesheet package alone fills megabytes of small blocks,
// and a fault per small page took a fifth of its compile time), each made
// present whole, in one call, as its first slab is cut.
#if !defined(KELTO_SANITIZED)

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/HeapPolicy.h"
#include "core/LargePages.h"
#include "core/MemoryPolicy.h"

namespace {

constexpr size_t kGranule = 16;  // the alignment new guarantees
constexpr size_t kClasses = 16;  // block sizes 16, 32 .. 256 bytes
// Addresses only: pages are taken as slabs are cut.
constexpr size_t kRange = size_t(1) << 36;

[[gnu::noinline]] char* Reserve() {
  // One large page more, to start at a large page boundary.
  void* p = ::mmap(nullptr, kRange + Core::LARGE_PAGE_SIZE, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  uintptr_t start = Core::LargePageCeil(reinterpret_cast<uintptr_t>(p));
#if defined(MADV_HUGEPAGE)
  ::madvise(reinterpret_cast<void*>(start), Core::LARGE_PAGE_SIZE, MADV_NOHUGEPAGE);
  ::madvise(reinterpret_cast<void*>(start + Core::LARGE_PAGE_SIZE), kRange - Core::LARGE_PAGE_SIZE, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(start);
}

// The range's address once asked; kNoRange when it could not be reserved.
constexpr uintptr_t kNoRange = 1;
std::atomic<uintptr_t> g_range{0};

[[gnu::noinline]] char* ReserveOnce() {
  static char* const base = Reserve();
  g_range.store(base ? reinterpret_cast<uintptr_t>(base) : kNoRange, std::memory_order_relaxed);
  return base;
}

// The reserved range, null when it could not be reserved.
inline char* Range() {
  uintptr_t range = g_range.load(std::memory_order_relaxed);
  if (range > kNoRange) return reinterpret_cast<char*>(range);
  return range == kNoRange ? nullptr : ReserveOnce();
}

std::atomic<size_t> g_nextSlab{0};

// Per thread and block size: the blocks given back, and the rest of the
// slab being cut. Plain data, so that no constructor runs for a thread.
struct CLists {
  void* free[kClasses + 1];
  char* fill[kClasses + 1];
  char* end[kClasses + 1];
};
thread_local CLists t_lists;

void* Large(size_t size) {
  for (;;) {
    if (void* p = std::malloc(size ? size : 1)) {
      Core::NoteHeapEnd(p, size);
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// A slab's first granule holds its block size class.
bool NewSlab(CLists& lists, size_t c, char* base) {
  size_t n = g_nextSlab.fetch_add(1, std::memory_order_relaxed);
  Core::CSlabPlace place = Core::SlabPlace(n);
  if (place.at + place.size > kRange) return false;
  char* slab = base + place.at;
  if (Core::CPresentSpan first = Core::FirstSlabsToMakePresent(n); first.to > first.from)
    Core::PopulateSmallPages(base + first.from, first.to - first.from);
  // As a large page or as small pages, whichever cost less lately
  // (core/LargePages.h).
  Core::CPresentSpan span = Core::SpanToMakePresent(place.at);
  if (span.to > span.from) Core::PopulatePages(base + span.from, span.to - span.from);
  slab[0] = static_cast<char>(c);
  lists.fill[c] = slab + kGranule;
  lists.end[c] = slab + place.size;
  return true;
}

// A block not on a free list: cut from the class's slab, or from malloc.
[[gnu::noinline]] void* AllocateFresh(size_t size, size_t c) {
  char* base = Range();
  if (c > kClasses || !base) return Large(size);
  CLists& lists = t_lists;
  size_t bytes = c * kGranule;
  if (size_t(lists.end[c] - lists.fill[c]) < bytes && !NewSlab(lists, c, base)) return Large(size);
  void* p = lists.fill[c];
  lists.fill[c] += bytes;
  return p;
}

// Most blocks are ones given back before: their free lists hold only blocks
// of the range, so the range need not be asked for them.
inline void* Allocate(size_t size) {
  // Without overflow for the largest sizes, which go to malloc and fail there.
  size_t c = size <= kGranule ? 1 : (size - 1) / kGranule + 1;
  if (c <= kClasses) {
    CLists& lists = t_lists;
    if (void* p = lists.free[c]) {
      lists.free[c] = *static_cast<void**>(p);
      return p;
    }
  }
  return AllocateFresh(size, c);
}

[[gnu::noinline]] void ReleaseLarge(void* p) noexcept { std::free(p); }

inline void Release(void* p) noexcept {
  char* base = Range();
  uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(base);
  if (!base || offset >= kRange) {
    if (p) ReleaseLarge(p);
    return;
  }
  size_t c = static_cast<unsigned char>(base[offset & ~uintptr_t(Core::SlabSizeAt(offset) - 1)]);
  CLists& lists = t_lists;
  *static_cast<void**>(p) = lists.free[c];
  lists.free[c] = p;
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

#endif
