#include "platform/stop_signal.h"

#include <csignal>
#include <initializer_list>

namespace kelvanor {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;

extern "C" void NoteStopSignal(int signalNumber) {
  if (pendingSignal == 0) pendingSignal = signalNumber;
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns at once
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaction(signalNumber, &action, nullptr);
  }
}

int PendingStopSignal() { return pendingSignal; }

}  // namespace kelvanor
