#pragma once
// Runs one transformation in a forked child, so that the peak memory
// reported is the transformation's own and not what earlier runs left.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "core/Exception.h"
#include "core/String.h"

namespace Bench {

struct CChildRun {
  bool completed = false;  // false: the failure is on standard error
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the child
  long peakKilobytes = 0;
};

inline double CpuSeconds(const rusage& usage) {
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits for the child and reads what it cost.
inline CChildRun Reap(pid_t child, std::chrono::steady_clock::time_point start) {
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  CChildRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.cpuSeconds = CpuSeconds(usage);
  run.peakKilobytes = long(usage.ru_maxrss);
  return run;
}

template <class Body>
CChildRun RunInChild(const char* label, Body body) {
  auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);  // the child must not write it again
  pid_t child = fork();
  if (child == 0) {
    try {
      body();
    } catch (const Core::IException& failure) {
      std::fprintf(stderr, "%s: %s\n", label, Core::ToUtf8(failure.GetMessage()).c_str());
      _exit(1);
    }
    _exit(0);
  }
  return Reap(child, start);
}

// Runs a program with its standard output to a file; completed is false
// when it cannot be started or fails.
inline CChildRun RunProgram(const char* const* argv, const char* output) {
  auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    if (!std::freopen(output, "wb", stdout) || !std::freopen("/dev/null", "wb", stderr)) _exit(127);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  return Reap(child, start);
}

} // namespace Bench
