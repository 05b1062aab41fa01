#pragma once
// Files that must not outlive a process that a signal ends: while one is
// registered, a handler on each signal whose default ends the process
// removes them and then lets the signal end it as it would have, so the
// exit status still names the signal. Signals the process ignores or
// handles itself are left as they are. Only SIGKILL, and a stack overflow
// that leaves no room for the handler, end the process without it.
#include <signal.h>

namespace Core {

// Holds back the signals sent from outside while it lives, so that a file
// created and then registered under it cannot be left in between.
class CTerminationSignalsHeld {
public:
  CTerminationSignalsHeld();
  ~CTerminationSignalsHeld();
  CTerminationSignalsHeld(const CTerminationSignalsHeld&) = delete;
  CTerminationSignalsHeld& operator=(const CTerminationSignalsHeld&) = delete;

private:
  sigset_t m_previous;
};

// Registers the path, which must stay in place in memory until it is
// forgotten; the handler is installed with the first. A slot number, or -1
// when every slot is taken (the file is then not removed).
int RemoveOnSignal(const char* path);
// The handler is taken away again with the last.
void ForgetOnSignal(int slot);

} // namespace Core
