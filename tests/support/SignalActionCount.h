#pragma once
// Counts the rt_sigaction system calls of a child process by tracing it as
// a debugger would: the calls themselves, not what the code meant to make.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace TestSupport {

struct CSignalActionCount {
  bool traced = false;  // false where this process may not trace its children
  int status = -1;      // the child's exit status; -1 when it did not exit
  int calls = 0;
};

// The child runs the body, which may replace it with another program, and
// then exits with status 0. Once replaced, only the program's calls count.
inline CSignalActionCount CountSignalActions(const std::function<void()>& body) {
  CSignalActionCount count;
  pid_t child = ::fork();
  if (child < 0) return count;
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(125);
    ::raise(SIGSTOP);
    body();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return count;
  if (!WIFSTOPPED(status)) return count;
  long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  count.traced = ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options)) == 0;
  if (!count.traced) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return count;
  }
  int pass = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(intptr_t(pass))) != 0) break;
    if (::waitpid(child, &status, 0) != child) break;
    if (WIFEXITED(status)) {
      count.status = WEXITSTATUS(status);
      break;
    }
    if (WIFSIGNALED(status)) break;
    pass = 0;
    int stop = WSTOPSIG(status);
    if (stop == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_rt_sigaction)
        ++count.calls;
    } else if ((status >> 16) == PTRACE_EVENT_EXEC) {
      count.calls = 0;
    } else if ((status >> 16) == 0) {
      pass = stop;  // a signal, delivered as it would have been
    }
  }
  if (count.status < 0 && !WIFSIGNALED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  return count;
}

} // namespace TestSupport
