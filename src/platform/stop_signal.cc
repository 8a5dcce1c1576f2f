#include "platform/stop_signal.h"

#include <csignal>

namespace kelvanor {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void NoteStopSignal(int signalNumber) {
  if (pendingSignal == 0) pendingSignal = signalNumber;
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns at once
  for (int signalNumber : kStopSignals) {
    sigaction(signalNumber, &action, nullptr);
  }
}

int PendingStopSignal() { return pendingSignal; }

sigset_t StopSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : kStopSignals) sigaddset(&signals, signalNumber);
  return signals;
}

}  // namespace kelvanor
