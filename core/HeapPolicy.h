#pragma once
// How the heap grows and gives memory back. While a run is small
// (core/MemoryPolicy.h) the heap grows in the allocator's own small steps,
// made present as small pages, more in each call as the heap grows. Past
// that it grows in steps that end on a large page, and its pages are made
// present in one call per large page, as a large page or as small pages,
// whichever cost less lately (core/LargePages.h). Either way they are made
// present up to a little past the last block taken (HeapAhead): a fault per
// small page of a growing heap cost more than the data written into it
// where faults trap to a hypervisor, while pages made present far ahead of
// the blocks are memory the run holds without using. The free half of a big
// block (an array grown to twice what it held) faults in as it is written.
// Big blocks come from the heap too, and its top is kept, so that a run that
// frees and takes them again does not move the heap's end each time.
#include <cstddef>

namespace Core {

// Sets the allocator's thresholds for the whole process: called once, by the
// program as it starts, before any run. Further calls do nothing.
void UseHeapPolicy();

// Called with a block too big for the small-block range just taken from the
// heap, before it is written: makes the pages up to a little past its end
// present. Cheap when they are present already. Only the block's address is
// read, never its bytes (which are not written yet).
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::access(none, 1)]]
#endif
void NoteHeapEnd(const void* block, size_t bytes);

} // namespace Core
