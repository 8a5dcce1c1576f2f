/*
 * Waits for input on a descriptor and lets signals cut the wait short. The SIGWINCH handler just
 * raises a flag; WaitForInput returns while it is up but does not clear it, which is left to
 * TakeSizeChange. Until that is called, further waits end at once as interrupted.
 */
#include "frontends/terminal/input_wait.h"

#include <poll.h>

#include <csignal>
#include <ctime>

#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

volatile std::sig_atomic_t sizeChanged = 0;

extern "C" void NoteSizeChange(int) { sizeChanged = 1; }

}  // namespace

void InstallSizeChangeHandler() {
  struct sigaction action {};
  action.sa_handler = NoteSizeChange;
  sigemptyset(&action.sa_mask);
  // Other restartable calls carry on after a resize; ppoll is never restarted, so it still
  // returns.
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

bool TakeSizeChange() {
  if (sizeChanged == 0) return false;
  // Cleared before the caller acts on it, so a resize during that work raises it again.
  sizeChanged = 0;
  return true;
}

// The signals stay blocked from the check of their flags until ppoll, which
// unblocks them atomically: one that comes in between ends the wait.
InputWait WaitForInput(int fd, std::optional<int> timeoutMilliseconds) {
  sigset_t watched = StopSignalSet();
  sigaddset(&watched, SIGWINCH);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &watched, &previous);
  InputWait result = InputWait::kInterrupted;
  if (PendingStopSignal() == 0 && sizeChanged == 0) {
    pollfd input{fd, POLLIN, 0};
    timespec timeout{};
    if (timeoutMilliseconds) {
      // 1500 milliseconds become 1 second and 500,000,000 nanoseconds.
      timeout.tv_sec = *timeoutMilliseconds / 1000;
      timeout.tv_nsec = (*timeoutMilliseconds % 1000) * 1'000'000L;
    }
    const int ready =
        ppoll(&input, 1, timeoutMilliseconds ? &timeout : nullptr, &previous);
    result = ready > 0    ? InputWait::kReady
             : ready == 0 ? InputWait::kTimedOut
                          : InputWait::kInterrupted;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace kelvanor
