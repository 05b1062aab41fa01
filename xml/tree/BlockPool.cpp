#include "xml/tree/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "core/HeapPolicy.h"
#include "core/LargePages.h"
#include "core/MemoryPolicy.h"

#if defined(KELTO_POOL_POISONS)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace Dom {

namespace {

constexpr size_t kGranule = CBlockPool::GRANULE;
constexpr size_t kGap = CBlockPool::GAP;
// Regions of large pages grow from the first size to the last.
constexpr size_t kFirstRegion = Core::LARGE_PAGE_SIZE;
constexpr size_t kLastRegion = 16 * Core::LARGE_PAGE_SIZE;

#if defined(KELTO_POOL_POISONS)
void Poison(const void* at, size_t bytes) { ASAN_POISON_MEMORY_REGION(at, bytes); }
void Unpoison(const void* at, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(at, bytes); }
#else
void Poison(const void*, size_t) {}
void Unpoison(const void*, size_t) {}
#endif

// A free block's link to the next, in its first word, is read and written
// by the pool alone.
char* ReadLink(char* block) {
  Unpoison(block, sizeof(char*));
  char* next = *reinterpret_cast<char**>(block);
  Poison(block, sizeof(char*));
  return next;
}

void WriteLink(char* block, char* next) {
  Unpoison(block, sizeof(char*));
  *reinterpret_cast<char**>(block) = next;
  Poison(block, sizeof(char*));
}

} // namespace

char* CBlockArena::Take(size_t size) {
  assert(size % kGranule == 0 && size >= CBlockPool::SMALLEST_BLOCK && size <= CBlockPool::LARGEST_BLOCK);
  std::lock_guard<std::mutex> hold(m_lock);
  size_t footprint = size + kGap;
  size_t list = FirstListFrom(footprint / kGranule);
  char* block;
  if (list == kLists) {
    block = Cut(footprint);
  } else {
    block = Pop(list);
    // What is left of a bigger block stays free.
    Keep(block + footprint, list * kGranule - footprint);
  }
  Unpoison(block, size);
  return block;
}

void CBlockArena::Give(char* block, size_t size) {
  assert(size % kGranule == 0 && size >= CBlockPool::SMALLEST_BLOCK && size <= CBlockPool::LARGEST_BLOCK);
  std::lock_guard<std::mutex> hold(m_lock);
#if defined(KELTO_POOL_POISONS)
  // The leak checker reads the pool's memory whole: pointers left in a
  // block given back would keep what they point to from counting as lost.
  std::memset(block, 0, size);
#endif
  Poison(block, size);
  Push(block, (size + kGap) / kGranule);
}

size_t CBlockArena::FreeBytes() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_freeBytes;
}

CBlockPoolCounts CBlockArena::Counts() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_counts;
}

void CBlockArena::Push(char* block, size_t list) {
  WriteLink(block, m_heads[list]);
  m_heads[list] = block;
  m_nonEmpty[list / 64] |= 1ull << (list % 64);
  m_freeBytes += list * kGranule;
}

char* CBlockArena::Pop(size_t list) {
  char* block = m_heads[list];
  m_heads[list] = ReadLink(block);
  if (!m_heads[list]) m_nonEmpty[list / 64] &= ~(1ull << (list % 64));
  m_freeBytes -= list * kGranule;
  return block;
}

// The first list from the given one on that holds a block, or kLists.
size_t CBlockArena::FirstListFrom(size_t list) const {
  size_t word = list / 64;
  if (word == kWords) return kLists;
  unsigned long long bits = m_nonEmpty[word] & (~0ull << (list % 64));
  while (!bits) {
    if (++word == kWords) return kLists;
    bits = m_nonEmpty[word];
  }
  return word * 64 + size_t(std::countr_zero(bits));
}

// Keeps a piece as free blocks of at most the largest size; a piece
// smaller than the smallest block is left unused.
void CBlockArena::Keep(char* piece, size_t bytes) {
  while (bytes >= CBlockPool::SMALLEST_BLOCK) {
    size_t size = std::min(bytes, (kLists - 1) * kGranule);
    Push(piece, size / kGranule);
    piece += size;
    bytes -= size;
  }
}

// Fresh memory, from the current piece or region or a new one.
char* CBlockArena::Cut(size_t size) {
  if (size_t(m_end - m_next) < size) NewRegion(size);
  if (!m_next) {
    // No mapping: the heap gives each block.
    void* block = std::malloc(size);
    if (!block) throw std::bad_alloc();
    Core::NoteHeapEnd(block, size);
    return static_cast<char*>(block);
  }
  char* block = m_next;
  m_next += size;
  MakePresent();
  return block;
}

// The pages of the large pages the blocks cut reach into are made present
// at once; in the small mapping, small pages a little ahead of the blocks,
// in one call: where a fault traps to a hypervisor, a fault per page costs
// several times a page made present by the call.
void CBlockArena::MakePresent() {
  if (m_small) {
    Core::CPresentSpan span = Core::PoolSpanToMakePresent(size_t(m_present - m_small), size_t(m_next - m_small));
    if (span.to > span.from) {
      Core::PopulateSmallPages(m_present, span.to - span.from);
      m_present = m_small + span.to;
      m_counts.smallPresentBytes += span.to - span.from;
      ++m_counts.smallPresentCalls;
    }
    return;
  }
  if (m_next <= m_present) return;
  size_t reach = std::min(size_t(Core::LargePageCeil(size_t(m_next - m_present))), size_t(m_end - m_present));
  Core::PopulatePages(m_present, reach);
  m_present += reach;
  m_counts.presentBytes += reach;
}

bool CBlockArena::Grow(char* block, size_t size, size_t newSize) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!block || block + size + kGap != m_next || newSize < size || size_t(m_end - block) < newSize + kGap)
    return false;
  m_next = block + newSize + kGap;
  MakePresent();
  Unpoison(block, newSize);
  return true;
}

void CBlockArena::NewRegion(size_t size) {
  // What is left of the region is kept as free blocks.
  if (m_next) Keep(m_next, size_t(m_end - m_next));
  m_next = m_end = m_present = m_small = nullptr;
  char* region = nullptr;
  size_t bytes = Core::SMALL_POOL_BYTES;
  if (m_counts.smallBytes == 0 && size <= bytes && (region = Core::MapSmallPages(bytes))) {
    m_counts.smallBytes = bytes;
    m_present = m_small = region;
  } else {
    bytes = std::max(std::max(m_regionSize, kFirstRegion), size_t(Core::LargePageCeil(size)));
    region = Core::MapLargePages(bytes);
    if (!region) return;
    m_counts.regionBytes += bytes;
    m_regionSize = std::min(2 * std::max(m_regionSize, kFirstRegion), kLastRegion);
    m_present = region;
  }
#if defined(KELTO_POOL_POISONS)
  // A leak checker reads the blocks of the pool as it reads those of the heap.
  __lsan_register_root_region(region, bytes);
#endif
  Poison(region, bytes);
  m_next = region;
  m_end = region + bytes;
}

namespace {

// Made before any code runs and never destroyed: documents freed by static
// objects give their blocks back to it. Its lists take no pages until they
// are written.
constinit CBlockArena g_pool;

CBlockArena& Pool() { return g_pool; }

bool Pooled(size_t bytes) { return bytes <= CBlockPool::LARGEST_BLOCK; }

} // namespace

size_t CBlockPool::BlockSize(size_t bytes) {
  if (bytes > LARGEST_BLOCK) return bytes;
  return std::max(SMALLEST_BLOCK, (bytes + kGranule - 1) & ~(kGranule - 1));
}

char* CBlockPool::Take(size_t bytes) {
  if (Pooled(bytes)) return Pool().Take(BlockSize(bytes));
  size_t size = BlockSize(bytes);
  char* block = static_cast<char*>(std::malloc(size));
  if (!block) throw std::bad_alloc();
  Core::NoteHeapEnd(block, size);
  return block;
}

void CBlockPool::Give(char* block, size_t bytes) {
  if (Pooled(bytes)) Pool().Give(block, bytes);
  else std::free(block);
}

char* CBlockPool::Resize(char* block, size_t oldBytes, size_t bytes, size_t keep) {
  if (!Pooled(oldBytes) && !Pooled(bytes)) {
    // The allocator moves the pages of a big block instead of copying them.
    size_t size = BlockSize(bytes);
    void* moved = std::realloc(block, size);
    if (!moved) throw std::bad_alloc();
    Core::NoteHeapEnd(moved, size);
    return static_cast<char*>(moved);
  }
  // A growing text run is mostly the last block cut: it grows where it lies.
  if (Pooled(oldBytes) && Pooled(bytes) && Pool().Grow(block, oldBytes, BlockSize(bytes))) return block;
  char* fresh = Take(bytes);
  std::memcpy(fresh, block, std::min(keep, bytes));
  Give(block, oldBytes);
  return fresh;
}

size_t CBlockPool::GetFreeBytes() { return Pool().FreeBytes(); }

} // namespace Dom
