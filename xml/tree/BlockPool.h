#pragma once
// The node and text blocks of every document of the process, in whole
// granules of 128 bytes. A document's blocks go back to the pool when it is
// freed and the next document takes them again, their pages already
// present: a block of the size asked for, or the front of the smallest
// bigger one. Fresh blocks are cut one after another: while the pool is
// small (core/MemoryPolicy.h) from a mapping of its own of small pages,
// made present a little ahead of the blocks cut as the heap's are, so that
// a run over small documents keeps its small footprint and makes no large
// page present, nor takes a fault a page; past that from regions
// of large pages made present a large page's worth per call
// (core/LargePages.h). Under AddressSanitizer the pool poisons its free
// blocks, the memory it has not cut yet and a gap after each block, so that
// a record written past its block or a block used after it was given back
// is caught as it is in malloc.
#include <cstddef>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_POOL_POISONS 1
#endif
#endif

namespace Dom {

class CBlockPool {
public:
  static constexpr size_t SMALLEST_BLOCK = 256;
  static constexpr size_t LARGEST_BLOCK = size_t(1) << 20;
  static constexpr size_t GRANULE = 128;
#if defined(KELTO_POOL_POISONS)
  // Poisoned bytes behind each block, past what BlockSize counts.
  static constexpr size_t GAP = GRANULE;
#else
  static constexpr size_t GAP = 0;
#endif

  // The size of the block Take gives for a request of the given size: the
  // request in whole granules, at least SMALLEST_BLOCK; beyond LARGEST_BLOCK
  // the request itself.
  static size_t BlockSize(size_t bytes);
  // A block of BlockSize(bytes) bytes, aligned for any record. Blocks beyond
  // LARGEST_BLOCK come from malloc, so that Resize can move their pages.
  static char* Take(size_t bytes);
  // Gives back a block that Take gave for a request of that block size.
  static void Give(char* block, size_t bytes);
  // A block of BlockSize(bytes) holding the first keep bytes of a block of
  // oldBytes, which is given back.
  static char* Resize(char* block, size_t oldBytes, size_t bytes, size_t keep);
  // Bytes in blocks given back and not taken again.
  static size_t GetFreeBytes();
};

// What a pool took from the system.
struct CBlockPoolCounts {
  size_t smallBytes = 0;    // mapped for the pool while it was small
  size_t smallPresentBytes = 0;  // of that mapping, made present before written
  size_t smallPresentCalls = 0;  // the calls that made them present
  size_t regionBytes = 0;   // regions of large pages
  size_t presentBytes = 0;  // of the regions, made present before written
};

// One pool of blocks of up to LARGEST_BLOCK: the process's serves
// CBlockPool, and tests make their own. Free blocks are linked through
// their first word, each size in a list of its own, with a bit per list
// that holds any.
class CBlockArena {
public:
  constexpr CBlockArena() = default;
  CBlockArena(const CBlockArena&) = delete;
  CBlockArena& operator=(const CBlockArena&) = delete;

  // Size: a BlockSize of at most LARGEST_BLOCK.
  char* Take(size_t size);
  void Give(char* block, size_t size);
  // Grows a block of the given size to newSize where it lies, when it is the
  // last one cut from fresh memory and that memory holds the growth; false
  // where it cannot.
  bool Grow(char* block, size_t size, size_t newSize);
  size_t FreeBytes();
  CBlockPoolCounts Counts();

private:
  static constexpr size_t kLists = CBlockPool::LARGEST_BLOCK / CBlockPool::GRANULE + CBlockPool::GAP / CBlockPool::GRANULE + 1;
  static constexpr size_t kWords = (kLists + 63) / 64;

  void Push(char* block, size_t list);
  char* Pop(size_t list);
  size_t FirstListFrom(size_t list) const;
  void Keep(char* piece, size_t bytes);
  char* Cut(size_t size);
  void MakePresent();
  void NewRegion(size_t size);

  std::mutex m_lock;
  char* m_heads[kLists] = {};
  unsigned long long m_nonEmpty[kWords] = {};
  size_t m_freeBytes = 0;
  CBlockPoolCounts m_counts;
  size_t m_regionSize = 0;
  char* m_next = nullptr;  // where the next fresh block is cut
  char* m_end = nullptr;
  char* m_present = nullptr;  // the pages below it are present
  char* m_small = nullptr;  // the small mapping, while blocks are cut from it
};

} // namespace Dom
