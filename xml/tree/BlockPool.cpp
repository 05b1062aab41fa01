#include "xml/tree/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "core/LargePages.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_POISON_BLOCKS 1
#endif
#endif
#if defined(KELTO_POISON_BLOCKS)
#include <sanitizer/asan_interface.h>
#endif

namespace Dom {

namespace {

// 256 bytes to 1 MB in half steps.
constexpr int kClasses = 25;
// Blocks up to this many bytes in all come from the heap, in one piece.
constexpr size_t kSmallStart = 256 << 10;
// Regions of large pages grow from the first size to the last.
constexpr size_t kFirstRegion = Core::LARGE_PAGE_SIZE;
constexpr size_t kLastRegion = 16 * Core::LARGE_PAGE_SIZE;

constexpr size_t ClassSize(int c) {
  size_t base = CBlockPool::SMALLEST_BLOCK << (c / 2);
  return c % 2 ? base + base / 2 : base;
}

// The smallest class at least the given size.
int ClassOf(size_t bytes) {
  if (bytes <= CBlockPool::SMALLEST_BLOCK) return 0;
  int k = int(std::bit_width(bytes - 1)) - 1;  // 2^k < bytes <= 2^(k+1)
  size_t base = size_t(1) << k;
  int c = 2 * (k - 8);
  return bytes <= base + base / 2 ? c + 1 : c + 2;
}

// The largest class at most the given size (at least the smallest).
int ClassWithin(size_t bytes) {
  int c = ClassOf(bytes);
  return ClassSize(c) > bytes ? c - 1 : c;
}

void Poison(char* block, size_t bytes) {
#if defined(KELTO_POISON_BLOCKS)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

void Unpoison(char* block, size_t bytes) {
#if defined(KELTO_POISON_BLOCKS)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
  (void)block;
  (void)bytes;
#endif
}

class CPool {
public:
  char* Take(size_t size) {
    std::lock_guard<std::mutex> hold(m_lock);
    // A block given back, or a bigger one split, before fresh pages are cut.
    for (int d = ClassOf(size); d < kClasses; ++d) {
      if (m_free[d].empty()) continue;
      char* block = m_free[d].back();
      m_free[d].pop_back();
      m_freeBytes -= ClassSize(d);
      Keep(block + size, ClassSize(d) - size);
      Unpoison(block, size);
      return block;
    }
    return Cut(size);
  }

  void Give(char* block, size_t size) {
    std::lock_guard<std::mutex> hold(m_lock);
    Poison(block, size);
    m_free[ClassOf(size)].push_back(block);
    m_freeBytes += size;
  }

  size_t FreeBytes() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_freeBytes;
  }

private:
  // Keeps a piece as free blocks, the largest that fit first.
  void Keep(char* piece, size_t bytes) {
    while (bytes >= CBlockPool::SMALLEST_BLOCK) {
      size_t size = ClassSize(ClassWithin(bytes));
      Poison(piece, size);
      m_free[ClassOf(size)].push_back(piece);
      m_freeBytes += size;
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
    if (m_taken + size <= kSmallStart && m_taken == 0) {
      auto* start = static_cast<char*>(std::malloc(kSmallStart));
      if (!start) throw std::bad_alloc();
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
  std::vector<char*> m_free[kClasses];
  size_t m_freeBytes = 0;
  size_t m_taken = 0;  // bytes of the heap start and the regions
  size_t m_regionSize = kFirstRegion;
  char* m_next = nullptr;  // where the next fresh block is cut
  char* m_end = nullptr;
  char* m_present = nullptr;  // the pages below it are present
};

// Never destroyed: blocks of documents freed by other static objects come
// back to it, and the heap start it holds stays reachable to the end.
CPool& Pool() {
  static CPool* pool = new CPool;
  return *pool;
}

} // namespace

size_t CBlockPool::BlockSize(size_t bytes) { return bytes > LARGEST_BLOCK ? bytes : ClassSize(ClassOf(bytes)); }

char* CBlockPool::Take(size_t bytes) {
  if (bytes > LARGEST_BLOCK) {
    void* block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<char*>(block);
  }
  return Pool().Take(BlockSize(bytes));
}

void CBlockPool::Give(char* block, size_t bytes) {
  if (bytes > LARGEST_BLOCK) std::free(block);
  else Pool().Give(block, bytes);
}

char* CBlockPool::Resize(char* block, size_t oldBytes, size_t bytes, size_t keep) {
  if (oldBytes > LARGEST_BLOCK && bytes > LARGEST_BLOCK) {
    // The allocator moves the pages of a big block instead of copying them.
    void* moved = std::realloc(block, bytes);
    if (!moved) throw std::bad_alloc();
    return static_cast<char*>(moved);
  }
  char* fresh = Take(bytes);
  std::memcpy(fresh, block, std::min(keep, bytes));
  Give(block, oldBytes);
  return fresh;
}

size_t CBlockPool::GetFreeBytes() { return Pool().FreeBytes(); }

} // namespace Dom
