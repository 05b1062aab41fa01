#pragma once
// Memory filled from start to end by data that lives long (the records and
// texts of documents): taken from the system in regions aligned to large
// pages, whose pages are made present a large page's worth at a time, in one
// call, before they are written.
//
// Which pages to make depends on the host. Where each fault traps to a
// hypervisor, a fault per small page costs more than the data written into
// it, and a large page (one fault for 512 small ones) is far cheaper. Where
// the host hands back free large pages to its hypervisor, a fresh large page
// costs several times its small pages. So each large page's worth is made
// either as a large page or as small pages, whichever cost the process less
// CPU lately: the first few are large pages (a short run makes no more, and
// a probe of small pages would cost it hundreds of faults), then small
// pages are tried, the cheaper kind is taken from then on, and the other is
// tried again now and then, less often each time it loses.
#include <cstddef>

#include "core/MemoryPolicy.h"

namespace Core {

// A region of the given size (a multiple of LARGE_PAGE_SIZE) aligned to a
// large page, or null when the system gives none. Regions are never given
// back: the process keeps them for the data that follows.
char* MapLargePages(size_t bytes);
// A mapping of the given size whose pages fault in as they are first
// written, small ones, or null when the system gives none. Never given back.
char* MapSmallPages(size_t bytes);
// Makes the pages of a part of a region (whole large pages) present; where
// the system cannot, they fault in as they are first written. Safe to call
// from any thread.
void PopulatePages(char* start, size_t bytes);
// Marks whole large pages of a part of a region that may never be written
// whole (the free end of a growing array) to fault in as the choice has it
// lately, each as it is first written, without making them present.
void AdvisePages(char* start, size_t bytes);
// Makes the small pages of any part of a mapping present in one call, with
// no choice: for pieces that no large page can cover.
void PopulateSmallPages(char* start, size_t bytes);

// How many large pages' worth were made of each kind so far.
struct CPageCounts {
  size_t large = 0;
  size_t small = 0;
};
CPageCounts GetPageCounts();

} // namespace Core
