#pragma once
// The node and text blocks of every document of the process, in whole
// granules of 128 bytes. A document's blocks go back to the pool when it is
// freed and the next document takes them again, their pages already
// present: a block of the size asked for, or the front of the smallest
// bigger one. New blocks are cut one after another from regions of large
// pages (core/LargePages.h) once the blocks taken pass a small start, which
// comes from the heap so that a run over small documents keeps its small
// footprint.
#include <cstddef>

namespace Dom {

class CBlockPool {
public:
  static constexpr size_t SMALLEST_BLOCK = 256;
  static constexpr size_t LARGEST_BLOCK = size_t(1) << 20;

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

} // namespace Dom
