#include "platform/stop_signal.h"

#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <vector>

#include "console/program_end.h"
#include "platform/temporary_files.h"
#include "platform/terminal_restore.h"

namespace kelvanor {
namespace {

constexpr std::array kNamedStopSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,  SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                      SIGABRT, SIGSYS, SIGTRAP};

// The real-time signals' numbers are known only when the program runs: the
// C library keeps the lowest ones for itself.
std::vector<int> StopSignals() {
  std::vector<int> signals(kNamedStopSignals.begin(), kNamedStopSignals.end());
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    signals.push_back(signalNumber);
  }
  return signals;
}

// How long the orderly end may take after a stop signal.
constexpr suseconds_t kOrderlyEndMicroseconds = 500'000;

// Where the fatal handler runs when the stack itself has overflowed.
constexpr std::size_t kSignalStackBytes = 64 * 1024;
alignas(16) std::array<char, kSignalStackBytes> signalStack;

volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t deadlineArmed = 1;

void ArmOrderlyEndDeadline() {
  itimerval deadline{};
  deadline.it_value.tv_usec = kOrderlyEndMicroseconds;
  setitimer(ITIMER_REAL, &deadline, nullptr);
}

void CleanUpNow() {
  RestoreTerminalNow();
  RemoveTemporaryFilesNow();
}

extern "C" void OnStopSignal(int signalNumber) {
  const int savedErrno = errno;
  if (pendingSignal == 0) {
    pendingSignal = signalNumber;
    // A write held up by Ctrl-S would otherwise keep the program from ever
    // reaching its next key wait.
    ResumeTerminalOutput();
    if (deadlineArmed != 0) ArmOrderlyEndDeadline();
  } else if (signalNumber == SIGALRM && deadlineArmed != 0) {
    CleanUpNow();
    _exit(kExitSignalBase + pendingSignal);
  }
  errno = savedErrno;
}

// Installed with SA_RESETHAND and SA_NODEFER: the raise meets the default
// action at once.
extern "C" void OnFatalSignal(int signalNumber) {
  CleanUpNow();
  raise(signalNumber);
}

void UseSignalStack() {
  stack_t stack{};
  stack.ss_sp = signalStack.data();
  stack.ss_size = signalStack.size();
  sigaltstack(&stack, nullptr);
}

bool IgnoredAtStart(int signalNumber) {
  struct sigaction current {};
  return sigaction(signalNumber, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

template <typename Signals>
void Install(const Signals& signals, void (*handler)(int), int flags,
             bool keepIgnored) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  for (int signalNumber : signals) {
    if (keepIgnored && IgnoredAtStart(signalNumber)) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

void InstallAll(bool keepIgnored) {
  UseSignalStack();
  // No SA_RESTART: a blocked read returns at once.
  Install(StopSignals(), OnStopSignal, 0, keepIgnored);
  Install(kFatalSignals, OnFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK,
          keepIgnored);
}

}  // namespace

void InstallStopSignalHandlers() { InstallAll(false); }

void InstallCommandStopSignalHandlers(OrderlyEnd deadline) {
  deadlineArmed = deadline == OrderlyEnd::kWithinHalfASecond ? 1 : 0;
  InstallAll(true);
}

int PendingStopSignal() { return pendingSignal; }

sigset_t StopSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : StopSignals()) sigaddset(&signals, signalNumber);
  return signals;
}

}  // namespace kelvanor
