#include "core/LargePages.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <time.h>
#endif

namespace Core {

namespace {

CPageCounts g_counts;

#if defined(__linux__)

int64_t ThreadCpuNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The choice between a large page and small pages, from what each cost.
class CPageChoice {
public:
  bool TakeLarge() {
    // The first few are large pages, one fault each: a short run makes few,
    // and a probe of small pages would cost it hundreds of faults.
    if (m_made[1] < kLargeFirst) return (m_probing = !m_made[1]), true;
    if (!m_made[0]) return !(m_probing = true);
    bool large = m_cost[1] <= m_cost[0];
    m_probing = ++m_sinceProbe >= m_probeEvery;
    if (m_probing) m_sinceProbe = 0;
    return m_probing ? !large : large;
  }

  // The kind that cost less lately, without a probe.
  bool PrefersLarge() const { return !m_made[0] || m_cost[1] <= m_cost[0]; }

  void Note(bool large, int64_t nanoseconds) {
    double& cost = m_cost[large];
    if (m_probing || !m_made[large]) {
      // A kind tried again takes its new cost: the host may have changed.
      bool lost = m_made[!large] && double(nanoseconds) > m_cost[!large];
      if (m_made[0] && m_made[1]) m_probeEvery = lost ? std::min(2 * m_probeEvery, kLongestWait) : kFirstWait;
      cost = double(nanoseconds);
    } else {
      cost += (double(nanoseconds) - cost) / 4;
    }
    ++m_made[large];
  }

private:
  static constexpr size_t kLargeFirst = 4;
  static constexpr int kFirstWait = 8;
  static constexpr int kLongestWait = 128;
  double m_cost[2] = {0, 0};  // small, large: CPU of the last ones made
  size_t m_made[2] = {0, 0};
  bool m_probing = false;
  int m_sinceProbe = 0;
  int m_probeEvery = kFirstWait;
};

#endif

} // namespace

#if defined(__linux__)

char* MapLargePages(size_t bytes) {
  // Mapped with a large page of slack, whose unaligned ends are given back.
  size_t span = bytes + LARGE_PAGE_SIZE;
  void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = LargePageCeil(start);
  if (aligned > start) ::munmap(mapped, aligned - start);
  uintptr_t end = start + span;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  return reinterpret_cast<char*>(aligned);
}

char* MapSmallPages(size_t bytes) {
  void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
#if defined(MADV_NOHUGEPAGE)
  ::madvise(mapped, bytes, MADV_NOHUGEPAGE);
#endif
  return static_cast<char*>(mapped);
}

namespace {

constinit std::mutex g_choiceLock;
constinit CPageChoice g_choice;

} // namespace

void AdvisePages(char* start, size_t bytes) {
#if defined(MADV_HUGEPAGE)
  bool large;
  {
    std::lock_guard<std::mutex> hold(g_choiceLock);
    large = g_choice.PrefersLarge();
  }
  uintptr_t from = LargePageCeil(reinterpret_cast<uintptr_t>(start));
  uintptr_t to = LargePageFloor(reinterpret_cast<uintptr_t>(start) + bytes);
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, large ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

void PopulatePages(char* start, size_t bytes) {
#if defined(MADV_POPULATE_WRITE) && defined(MADV_HUGEPAGE)
  static bool populates = true;
  CPageChoice& choice = g_choice;
  std::lock_guard<std::mutex> hold(g_choiceLock);
  for (size_t done = 0; done < bytes; done += LARGE_PAGE_SIZE) {
    char* page = start + done;
    size_t size = std::min(LARGE_PAGE_SIZE, bytes - done);
    // Where the system makes no large pages on request, a page marked for
    // them costs what small pages cost, and the choice does not matter.
    bool large = populates ? choice.TakeLarge() : true;
    ::madvise(page, size, large ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    if (large) ++g_counts.large;
    else ++g_counts.small;
    if (!populates) continue;
    int64_t before = ThreadCpuNanoseconds();
    // A kernel that cannot populate leaves the pages to fault in as large
    // pages, as they are written.
    populates = ::madvise(page, size, MADV_POPULATE_WRITE) == 0;
    if (populates) choice.Note(large, ThreadCpuNanoseconds() - before);
  }
#else
  (void)start;
  (void)bytes;
#endif
}

void PopulateSmallPages(char* start, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  // Whole small pages only: a piece of a page may belong to another mapping.
  uintptr_t from = SmallPageCeil(reinterpret_cast<uintptr_t>(start));
  uintptr_t to = SmallPageFloor(reinterpret_cast<uintptr_t>(start) + bytes);
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}

#else

char* MapLargePages(size_t) { return nullptr; }
char* MapSmallPages(size_t) { return nullptr; }
void AdvisePages(char*, size_t) {}
void PopulatePages(char*, size_t) {}
void PopulateSmallPages(char*, size_t) {}

#endif

CPageCounts GetPageCounts() { return g_counts; }

} // namespace Core
