#include "core/RemoveOnSignal.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace Core {

namespace {

// Sent from outside: these are held back around a registration.
constexpr int kSentSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM,
                                SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM};
// Raised by the process's own faults.
constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS};

constexpr int kSlots = 8;
std::atomic<const char*> g_paths[kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free, "the handler reads the paths");

std::mutex g_lock;  // guards what follows; never taken by the handler
int g_registered = 0;
bool g_installed[NSIG] = {};
struct sigaction g_previous[NSIG];
// A stack overflow leaves the handler no room on the thread's own stack.
alignas(16) char g_alternateStack[1 << 16];
bool g_ownStack = false;

void OnSignal(int signal) {
  int saved = errno;
  for (auto& slot : g_paths)
    if (const char* path = slot.load(std::memory_order_acquire)) ::unlink(path);
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Held back until the handler returns, then it ends the process.
  ::raise(signal);
  errno = saved;
}

sigset_t SentSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSentSignals) sigaddset(&set, signal);
  return set;
}

void Install() {
  struct sigaction ours = {};
  ours.sa_handler = OnSignal;
  ours.sa_mask = SentSignals();
  ours.sa_flags = SA_ONSTACK | SA_RESTART;
  auto take = [&](int signal) {
    struct sigaction current;
    if (::sigaction(signal, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
    if (::sigaction(signal, &ours, &g_previous[signal]) == 0) g_installed[signal] = true;
  };
  for (int signal : kSentSignals) take(signal);
  for (int signal : kFaultSignals) take(signal);
  stack_t current;
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t mine = {};
    mine.ss_sp = g_alternateStack;
    mine.ss_size = sizeof g_alternateStack;
    g_ownStack = ::sigaltstack(&mine, nullptr) == 0;
  }
}

void Restore() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!g_installed[signal]) continue;
    g_installed[signal] = false;
    struct sigaction current;
    // One installed since by someone else stays.
    if (::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == OnSignal)
      ::sigaction(signal, &g_previous[signal], nullptr);
  }
  stack_t current;
  if (g_ownStack && ::sigaltstack(nullptr, &current) == 0 && current.ss_sp == g_alternateStack &&
      !(current.ss_flags & SS_ONSTACK)) {
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
  g_ownStack = false;
}

} // namespace

CTerminationSignalsHeld::CTerminationSignalsHeld() {
  sigset_t set = SentSignals();
  ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

CTerminationSignalsHeld::~CTerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

int RemoveOnSignal(const char* path) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_paths[slot].load(std::memory_order_relaxed)) continue;
    if (g_registered++ == 0) Install();
    g_paths[slot].store(path, std::memory_order_release);
    return slot;
  }
  return -1;
}

void ForgetOnSignal(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_paths[slot].exchange(nullptr, std::memory_order_acq_rel)) return;
  if (--g_registered == 0) Restore();
}

} // namespace Core
