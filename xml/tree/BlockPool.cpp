#include "xml/tree/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "core/HeapPolicy.h"
#include "core/LargePages.h"

namespace Dom {

namespace {

// The sanitizers' builds take every block from malloc, so that a record
// written past the end of its block is caught where it is written.
#if defined(KELTO_SANITIZED)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Blocks are whole granules; the free blocks of each size are listed apart.
constexpr size_t kGranule = 128;
constexpr size_t kLists = CBlockPool::LARGEST_BLOCK / kGranule + 1;
constexpr size_t kWords = (kLists + 63) / 64;
// Blocks up to this many bytes in all come from the heap, in one piece.
constexpr size_t kSmallStart = 256 << 10;
// Regions of large pages grow from the first size to the last.
constexpr size_t kFirstRegion = Core::LARGE_PAGE_SIZE;
constexpr size_t kLastRegion = 16 * Core::LARGE_PAGE_SIZE;

// Free blocks are linked through their first word, each size in a list of
// its own, with a bit per list that holds any: a block is taken from the
// list of its size or split from the smallest bigger one.
class CPool {
public:
  constexpr CPool() = default;

  char* Take(size_t size) {
    std::lock_guard<std::mutex> hold(m_lock);
    size_t list = FirstListFrom(size / kGranule);
    if (list == kLists) return Cut(size);
    char* block = Pop(list);
    // What is left of a bigger block stays free.
    Keep(block + size, list * kGranule - size);
    return block;
  }

  void Give(char* block, size_t size) {
    std::lock_guard<std::mutex> hold(m_lock);
    Push(block, size / kGranule);
  }

  size_t FreeBytes() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_freeBytes;
  }

private:
  void Push(char* block, size_t list) {
    *reinterpret_cast<char**>(block) = m_heads[list];
    m_heads[list] = block;
    m_nonEmpty[list / 64] |= uint64_t(1) << (list % 64);
    m_freeBytes += list * kGranule;
  }

  char* Pop(size_t list) {
    char* block = m_heads[list];
    m_heads[list] = *reinterpret_cast<char**>(block);
    if (!m_heads[list]) m_nonEmpty[list / 64] &= ~(uint64_t(1) << (list % 64));
    m_freeBytes -= list * kGranule;
    return block;
  }

  // The first list from the given one on that holds a block, or kLists.
  size_t FirstListFrom(size_t list) const {
    size_t word = list / 64;
    uint64_t bits = m_nonEmpty[word] & (~uint64_t(0) << (list % 64));
    while (!bits) {
      if (++word == kWords) return kLists;
      bits = m_nonEmpty[word];
    }
    return word * 64 + size_t(std::countr_zero(bits));
  }

  // Keeps a piece as free blocks of at most the largest size; a piece
  // smaller than the smallest block is left unused.
  void Keep(char* piece, size_t bytes) {
    while (bytes >= CBlockPool::SMALLEST_BLOCK) {
      size_t size = std::min(bytes, CBlockPool::LARGEST_BLOCK);
      Push(piece, size / kGranule);
      piece += size;
      bytes -= size;
    }
  }

  // Fresh pages, from the current region or a new one.
  char* Cut(size_t size) {
    if (size_t(m_end - m_next) < size) NewRegion(size);
    if (!m_next) {
      // No region: the heap gives each block.
      void* block = std::malloc(size);
      if (!block) throw std::bad_alloc();
      Core::NoteHeapEnd(block, size);
      return static_cast<char*>(block);
    }
    char* block = m_next;
    m_next += size;
    if (m_next > m_present) {
      // The pages of the large pages the block reaches into are made
      // present at once.
      size_t reach = size_t(m_next - m_present);
      reach = (reach + Core::LARGE_PAGE_SIZE - 1) & ~(Core::LARGE_PAGE_SIZE - 1);
      reach = std::min(reach, size_t(m_end - m_present));
      Core::PopulatePages(m_present, reach);
      m_present += reach;
    }
    return block;
  }

  void NewRegion(size_t size) {
    // What is left of the region is kept as free blocks.
    if (m_next) Keep(m_next, size_t(m_end - m_next));
    m_next = m_end = m_present = nullptr;
    if (m_taken == 0 && size <= kSmallStart) {
      auto* start = static_cast<char*>(std::malloc(kSmallStart));
      if (!start) throw std::bad_alloc();
      Core::NoteHeapEnd(start, kSmallStart);
      m_heapStart = start;
      m_taken = kSmallStart;
      m_next = start;
      m_end = m_present = start + kSmallStart;
      return;
    }
    size_t bytes = std::max(m_regionSize, (size + Core::LARGE_PAGE_SIZE - 1) & ~(Core::LARGE_PAGE_SIZE - 1));
    char* region = Core::MapLargePages(bytes);
    if (!region) return;
    m_taken += bytes;
    m_regionSize = std::min(2 * m_regionSize, kLastRegion);
    m_next = m_present = region;
    m_end = region + bytes;
  }

  std::mutex m_lock;
  char* m_heads[kLists] = {};
  uint64_t m_nonEmpty[kWords] = {};
  size_t m_freeBytes = 0;
  size_t m_taken = 0;  // bytes of the heap start and the regions
  // Held to the end: its free blocks may be listed only from blocks of
  // regions, which a leak checker does not read.
  char* m_heapStart = nullptr;
  size_t m_regionSize = kFirstRegion;
  char* m_next = nullptr;  // where the next fresh block is cut
  char* m_end = nullptr;
  char* m_present = nullptr;  // the pages below it are present
};

// Made before any code runs and never destroyed: documents freed by static
// objects give their blocks back to it, and the heap start it holds stays
// reachable to the end. Its lists take no pages until they are written.
constinit CPool g_pool;

CPool& Pool() { return g_pool; }

} // namespace

size_t CBlockPool::BlockSize(size_t bytes) {
  if (bytes > LARGEST_BLOCK) return bytes;
  return std::max(SMALLEST_BLOCK, (bytes + kGranule - 1) & ~(kGranule - 1));
}

namespace {

bool Pooled(size_t bytes) { return kPooled && bytes <= CBlockPool::LARGEST_BLOCK; }

} // namespace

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
  char* fresh = Take(bytes);
  std::memcpy(fresh, block, std::min(keep, bytes));
  Give(block, oldBytes);
  return fresh;
}

size_t CBlockPool::GetFreeBytes() { return Pool().FreeBytes(); }

} // namespace Dom
