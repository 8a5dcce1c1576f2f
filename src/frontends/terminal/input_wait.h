#pragma once

#include <optional>

namespace kelvanor {

// Waiting for the keyboard's bytes without spending CPU: the wait blocks
// until input, a stop signal or a change of the terminal's size arrives.

enum class InputWait {
  kReady,        // the keyboard has bytes, or has closed
  kTimedOut,     // `timeoutMilliseconds` passed with nothing
  kInterrupted,  // a signal arrived: look for a stop or a resize
};

// Makes SIGWINCH note a change of size for TakeSizeChange, so that the
// terminal library does not take it for itself; before the library starts.
void InstallSizeChangeHandler();

// True once after each change of the terminal's size.
bool TakeSizeChange();

// Waits on `fd`, forever when no timeout is given. A stop signal or a size
// change that arrived just before the wait ends it at once, never later.
InputWait WaitForInput(int fd, std::optional<int> timeoutMilliseconds);

}  // namespace kelvanor
