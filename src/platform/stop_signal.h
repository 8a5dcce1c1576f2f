#pragma once

#include <csignal>

namespace kelvanor {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT only note their arrival; the front end
// that waits for a key then reports it, and the program ends in an orderly
// way. SIGQUIT is among them so that Ctrl-\ never leaves the terminal in the
// program's modes.
void InstallStopSignalHandlers();

// The number of the first stop signal that arrived, or 0.
int PendingStopSignal();

// The signals that PendingStopSignal reports, for a wait that must not
// miss one arriving just before it blocks (ppoll).
sigset_t StopSignalSet();

}  // namespace kelvanor
