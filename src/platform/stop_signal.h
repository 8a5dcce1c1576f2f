#pragma once

namespace kelvanor {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT only note their arrival; the front end
// that waits for a key then reports it, and the program ends in an orderly
// way. SIGQUIT is among them so that Ctrl-\ never leaves the terminal in the
// program's modes.
void InstallStopSignalHandlers();

// The number of the first stop signal that arrived, or 0.
int PendingStopSignal();

}  // namespace kelvanor
