#include "platform/stop_signal.h"

#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "console/program_end.h"
#include "platform/terminal_restore.h"

namespace kelvanor {
namespace {

constexpr std::array kStopSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,  SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                      SIGABRT, SIGSYS, SIGTRAP};

// How long the orderly end may take after a stop signal.
constexpr suseconds_t kOrderlyEndMicroseconds = 500'000;

// Where the fatal handler runs when the stack itself has overflowed.
constexpr std::size_t kSignalStackBytes = 64 * 1024;
alignas(16) std::array<char, kSignalStackBytes> signalStack;

volatile std::sig_atomic_t pendingSignal = 0;

void ArmOrderlyEndDeadline() {
  itimerval deadline{};
  deadline.it_value.tv_usec = kOrderlyEndMicroseconds;
  setitimer(ITIMER_REAL, &deadline, nullptr);
}

extern "C" void OnStopSignal(int signalNumber) {
  const int savedErrno = errno;
  if (pendingSignal == 0) {
    pendingSignal = signalNumber;
    // A write held up by Ctrl-S would otherwise keep the program from ever
    // reaching its next key wait.
    ResumeTerminalOutput();
    ArmOrderlyEndDeadline();
  } else if (signalNumber == SIGALRM) {
    RestoreTerminalNow();
    _exit(kExitSignalBase + pendingSignal);
  }
  errno = savedErrno;
}

// Installed with SA_RESETHAND and SA_NODEFER: the raise meets the default
// action at once.
extern "C" void OnFatalSignal(int signalNumber) {
  RestoreTerminalNow();
  raise(signalNumber);
}

void UseSignalStack() {
  stack_t stack{};
  stack.ss_sp = signalStack.data();
  stack.ss_size = signalStack.size();
  sigaltstack(&stack, nullptr);
}

template <std::size_t N>
void Install(const std::array<int, N>& signals, void (*handler)(int),
             int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  for (int signalNumber : signals) sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void InstallStopSignalHandlers() {
  UseSignalStack();
  // No SA_RESTART: a blocked read returns at once.
  Install(kStopSignals, OnStopSignal, 0);
  Install(kFatalSignals, OnFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
}

int PendingStopSignal() { return pendingSignal; }

sigset_t StopSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : kStopSignals) sigaddset(&signals, signalNumber);
  return signals;
}

}  // namespace kelvanor
