#pragma once
// The heap of a transformation. Once it has grown past a small start, it
// grows in steps of large pages whose pages are made present in one call
// each, as a large page or as small pages, whichever cost less lately
// (core/LargePages.h): a fault per small page of a growing heap cost more
// than the data written into it where faults trap to a hypervisor. A run
// over small documents keeps its small heap.
#include <cstddef>

namespace Core {

// How the heap grows and gives memory back, for the whole of every run:
// applied once, when a run starts.
void UseHeapPolicy();

// Called with a block too big for the small-block range just taken from the
// heap, before it is written: makes the pages of a heap that has grown since
// present. Cheap when it has not. Only the block's address is read, never
// its bytes (which are not written yet).
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::access(none, 1)]]
#endif
void NoteHeapEnd(const void* block, size_t bytes);

} // namespace Core
