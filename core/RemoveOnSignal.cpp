#include "core/RemoveOnSignal.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>
#include <pthread.h>
#include <unistd.h>

namespace Core {

namespace {

// Whose default does not end the process: stopping, continuing, ignoring.
constexpr int kHarmlessSignals[] = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGCHLD, SIGURG, SIGWINCH};

template <size_t N>
bool Among(const int (&list)[N], int signal) {
  for (int s : list)
    if (s == signal) return true;
  return false;
}

// Every signal whose default action ends the process, the real-time ones
// included; SIGKILL alone cannot be caught.
bool EndsByDefault(int signal) { return signal > 0 && signal < NSIG && !Among(kHarmlessSignals, signal); }

// The registered paths: a list that only grows, read by the handler without
// a lock. An entry whose path is null is free for the next registration.
struct CEntry {
  std::atomic<const char*> path{nullptr};
  CEntry* next = nullptr;  // fixed before the entry is published
};
std::atomic<CEntry*> g_entries{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free && std::atomic<CEntry*>::is_always_lock_free,
              "the handler reads the paths");

std::mutex g_lock;  // guards what follows and the list's growth; never taken by the handler
int g_registered = 0;
bool g_installed[NSIG] = {};
struct sigaction g_previous[NSIG];
// A stack overflow leaves the handler no room on the thread's own stack.
alignas(16) char g_alternateStack[1 << 16];
bool g_ownStack = false;
bool g_inPlace = false;  // the handlers
bool g_keep = false;     // until the process ends

void OnSignal(int signal) {
  int saved = errno;
  for (CEntry* e = g_entries.load(std::memory_order_acquire); e; e = e->next)
    if (const char* path = e->path.load(std::memory_order_acquire)) ::unlink(path);
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Held back until the handler returns, then it ends the process.
  ::raise(signal);
  errno = saved;
}

// The faults among them too: sent by another process they wait like the
// rest, while one the kernel raises for a real fault ends the process at
// once, held or not.
sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal = 1; signal < NSIG; ++signal)
    if (EndsByDefault(signal)) sigaddset(&set, signal);
  return set;
}

// One call a signal: taken, then given back where the process ignores or
// handles it itself. Held meanwhile, a signal that comes in between meets
// its own handler, and one ignored is dropped.
void Install() {
  CTerminationSignalsHeld held;
  struct sigaction ours = {};
  ours.sa_handler = OnSignal;
  ours.sa_mask = HeldSignals();
  ours.sa_flags = SA_ONSTACK | SA_RESTART;
  // Signals the C library keeps for itself refuse a handler, and stay so.
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!EndsByDefault(signal) || ::sigaction(signal, &ours, &g_previous[signal]) != 0) continue;
    const struct sigaction& previous = g_previous[signal];
    if ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL) ::sigaction(signal, &previous, nullptr);
    else g_installed[signal] = true;
  }
  stack_t mine = {}, previous;
  mine.ss_sp = g_alternateStack;
  mine.ss_size = sizeof g_alternateStack;
  g_ownStack = ::sigaltstack(&mine, &previous) == 0;
  if (g_ownStack && !(previous.ss_flags & SS_DISABLE)) {
    ::sigaltstack(&previous, nullptr);
    g_ownStack = false;
  }
  g_inPlace = true;
}

void Restore() {
  CTerminationSignalsHeld held;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!g_installed[signal]) continue;
    g_installed[signal] = false;
    struct sigaction current;
    // One installed since by someone else stays.
    if (::sigaction(signal, &g_previous[signal], &current) == 0 &&
        ((current.sa_flags & SA_SIGINFO) || current.sa_handler != OnSignal))
      ::sigaction(signal, &current, nullptr);
  }
  stack_t off = {}, current;
  off.ss_flags = SS_DISABLE;
  if (g_ownStack && ::sigaltstack(&off, &current) == 0 && current.ss_sp != g_alternateStack)
    ::sigaltstack(&current, nullptr);
  g_ownStack = false;
  g_inPlace = false;
}

} // namespace

CTerminationSignalsHeld::CTerminationSignalsHeld() {
  sigset_t set = HeldSignals();
  ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
  // Within another hold there is nothing to give back.
  m_nested = true;
  for (int signal = 1; signal < NSIG && m_nested; ++signal)
    if (sigismember(&set, signal) == 1 && sigismember(&m_previous, signal) != 1) m_nested = false;
}

CTerminationSignalsHeld::~CTerminationSignalsHeld() {
  if (!m_nested) ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

CSignalRegistration* RemoveOnSignal(const char* path) {
  std::lock_guard<std::mutex> lock(g_lock);
  CEntry* entry = nullptr;
  for (CEntry* e = g_entries.load(std::memory_order_relaxed); e && !entry; e = e->next)
    if (!e->path.load(std::memory_order_relaxed)) entry = e;
  if (!entry) {
    entry = new (std::nothrow) CEntry();
    if (!entry) return nullptr;
    entry->next = g_entries.load(std::memory_order_relaxed);
    g_entries.store(entry, std::memory_order_release);
  }
  if (g_registered++ == 0 && !g_inPlace) Install();
  entry->path.store(path, std::memory_order_release);
  return reinterpret_cast<CSignalRegistration*>(entry);
}

void ForgetOnSignal(CSignalRegistration* registration) {
  if (!registration) return;
  std::lock_guard<std::mutex> lock(g_lock);
  auto* entry = reinterpret_cast<CEntry*>(registration);
  if (!entry->path.exchange(nullptr, std::memory_order_acq_rel)) return;
  if (--g_registered == 0 && !g_keep) Restore();
}

void KeepSignalHandlers() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_keep = true;
}

} // namespace Core
