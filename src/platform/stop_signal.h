#pragma once

namespace kelvanor {

// SIGINT, SIGTERM and SIGHUP only note their arrival; the front end that
// waits for a key then reports it, and the program ends in an orderly way.
void InstallStopSignalHandlers();

// The number of the first stop signal that arrived, or 0.
int PendingStopSignal();

}  // namespace kelvanor
