#pragma once
// Files that must not outlive a process that a signal ends: while one is
// registered, a handler on each signal whose default ends the process
// removes them and then lets the signal end it as it would have, so the
// exit status still names the signal. Signals the process ignores or
// handles itself are left as they are. Only SIGKILL, the signals the C
// library keeps for its threads, a stack overflow that leaves no room for
// the handler and a real fault while the signals are held end the process
// without it.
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
  bool m_nested;
};

struct CSignalRegistration;

// Registers the path, which must stay in place in memory until it is
// forgotten; the handler is installed with the first. Null only when memory
// runs out (the file is then not removed).
CSignalRegistration* RemoveOnSignal(const char* path);
// The handler is taken away again with the last, unless it is kept.
void ForgetOnSignal(CSignalRegistration* registration);
// For a program that ends soon after its last file: a handler once
// installed stays, and with no file registered it ends the process as the
// signal's default would. Taking it away would only cost time.
void KeepSignalHandlers();

} // namespace Core
