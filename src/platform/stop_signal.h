#pragma once

#include <csignal>

namespace kelvanor {

// Installs the program's reaction to every signal whose default would end
// it, so that no way out leaves the terminal in the program's modes or a
// temporary file behind (platform/temporary_files.h).
//
// Stop signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR,
// SIGSTKFLT and the real-time signals SIGRTMIN to SIGRTMAX) only note their
// arrival: the front end that waits for a key reports it and the program
// ends in order with status 128 + n. Should that not happen within half a
// second (output stuck behind Ctrl-S, a long computation), the terminal is
// put back as far as it lets the program (RestoreTerminalNow), the kept
// temporary files are removed and the program exits with that status at
// once. A second stop signal changes nothing, except that SIGALRM, the
// deadline's own signal, then ends the program at once.
//
// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP)
// put the terminal back, remove the temporary files and are raised again,
// so that the program dies of them as it would have.
//
// Call it again after a library installed handlers of its own.
void InstallStopSignalHandlers();

// How a command without screens (`kelvanor design`, `kelvanor batch`) meets
// the stop signals: as above, except that a signal ignored when the program
// started stays ignored (nohup, a shell's background job, a caller that
// ignores SIGPIPE), and that without `deadline` the command alone decides
// when to end: the work in hand is finished first, however long it takes.
enum class OrderlyEnd { kWithinHalfASecond, kAfterTheWorkInHand };
void InstallCommandStopSignalHandlers(OrderlyEnd deadline);

// The number of the first stop signal that arrived, or 0.
int PendingStopSignal();

// The signals that PendingStopSignal reports, for a wait that must not
// miss one arriving just before it blocks (ppoll).
sigset_t StopSignalSet();

}  // namespace kelvanor
