#pragma once
// Files that must not outlive a process that a signal ends: while one is
// registered, a handler on each signal whose default ends the process
// removes them and then lets the signal end it as it would have, so the
// exit status still names the signal. Signals the process ignores or
// handles itself are left as they are. Only SIGKILL, the signals the C
// library keeps for its threads, and a stack overflow that leaves no room
// for the handler end the process without it.
#include <signal.h>

namespace Core {

// Holds back every signal that would end the process while it lives (a real
// fault still ends it at once): a file created and then registered under it
// cannot be left in between, and a file cut and filled again under it is
// never left cut.
class CTerminationSignalsHeld {
public:
  CTerminationSignalsHeld();
  ~CTerminationSignalsHeld();
  CTerminationSignalsHeld(const CTerminationSignalsHeld&) = delete;
  CTerminationSignalsHeld& operator=(const CTerminationSignalsHeld&) = delete;

private:
  sigset_t m_previous;
};

struct CSignalRegistration;

// Registers the path, which must stay in place in memory until it is
// forgotten; the handler is installed with the first. Null only when memory
// runs out (the file is then not removed).
CSignalRegistration* RemoveOnSignal(const char* path);
// The handler is taken away again with the last.
void ForgetOnSignal(CSignalRegistration* registration);

} // namespace Core
