#pragma once
// The heap of a transformation. Its pages stay small: marking a big heap
// for large pages cost more in the kernel (zeroing and compacting whole
// large pages) than the faults it saved.
namespace Core {

// How the heap grows and gives memory back, for the whole of every run:
// applied once, when a run starts.
void UseHeapPolicy();

} // namespace Core
