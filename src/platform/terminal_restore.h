#pragma once

#include <termios.h>

#include <string_view>

namespace kelvanor {

// What a front end that took over a terminal must put back should the
// program end where no destructor runs: a fatal signal, or a stop signal
// whose orderly end did not come in time (output stuck behind Ctrl-S).

// Keeps the terminal on `fd`, its modes as they were before the program
// changed them, and the bytes that leave the program's screen (normal
// screen back, keypad off, cursor shown, attributes off; at most 255).
// Call it from the main thread before any signal can need it.
void KeepTerminalForRestore(int fd, const termios& modes,
                            std::string_view leaveSequence);
// The terminal has been restored in order; nothing is left to put back.
void ForgetTerminalForRestore();

// Puts the kept terminal back as far as it lets the program: the modes at
// once, whatever is still queued for output; output resumed when it was
// stopped; then the leave sequence, written without waiting, so that a
// terminal that takes no output cannot hold the program. Does nothing when
// no terminal is kept. Async-signal-safe.
void RestoreTerminalNow();

// Resumes output stopped by Ctrl-S (a no-op when it runs), so that the
// program's own orderly restore can be written. Async-signal-safe.
void ResumeTerminalOutput();

}  // namespace kelvanor
