#pragma once
// How the heap grows and gives memory back. While a run is small
// (core/MemoryPolicy.h) the heap grows in the allocator's own small steps,
// its pages written one by one; past that it grows in steps that end on a
// large page, each made present in one call before it is written, as a
// large page or as small pages, whichever cost less lately
// (core/LargePages.h): a fault per small page of a growing heap cost more
// than the data written into it where faults trap to a hypervisor. Big
// blocks come from the heap too, and its top is kept, so that a run that
// frees and takes them again does not move the heap's end each time.
#include <cstddef>

namespace Core {

// Sets the allocator's thresholds for the whole process: called once, by the
// program as it starts, before any run. Further calls do nothing.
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
