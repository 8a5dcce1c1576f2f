#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace kelvanor {
namespace {

// A signal handler reads these; they are written only while `kept` is 0.
volatile std::sig_atomic_t kept = 0;
int keptFd = -1;
termios keptModes{};
std::array<char, 256> leave{};
std::size_t leaveLength = 0;
// The terminal's device, opened afresh for the last write: a new open file
// description can be non-blocking without changing the one the shell
// shares with the program.
std::array<char, 256> devicePath{};

// CAN ends an escape sequence that a stuck write left half sent, so that
// the leave sequence is read as one.
constexpr char kCancel = 0x18;

// The kernel restarts output for TCOON only when TCOOFF stopped it; stopped
// by Ctrl-S it needs the TCOOFF first, which makes the two stops one.
void RestartOutput(int fd) {
  tcflow(fd, TCOOFF);
  tcflow(fd, TCOON);
}

void WriteWithoutWaiting(const char* bytes, std::size_t length) {
  const int fd = open(devicePath.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written <= 0) break;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  close(fd);
}

}  // namespace

void KeepTerminalForRestore(int fd, const termios& modes,
                            std::string_view leaveSequence) {
  kept = 0;
  keptFd = fd;
  keptModes = modes;
  leave[0] = kCancel;
  leaveLength = 1 + std::min(leaveSequence.size(), leave.size() - 1);
  std::copy_n(leaveSequence.begin(), leaveLength - 1, leave.begin() + 1);
  if (ttyname_r(fd, devicePath.data(), devicePath.size()) != 0) {
    devicePath[0] = '\0';
  }
  kept = 1;
}

void ForgetTerminalForRestore() { kept = 0; }

void RestoreTerminalNow() {
  if (kept == 0) return;
  const int savedErrno = errno;
  tcsetattr(keptFd, TCSANOW, &keptModes);
  RestartOutput(keptFd);
  if (devicePath[0] != '\0') WriteWithoutWaiting(leave.data(), leaveLength);
  errno = savedErrno;
}

void ResumeTerminalOutput() {
  if (kept == 0) return;
  const int savedErrno = errno;
  RestartOutput(keptFd);
  errno = savedErrno;
}

}  // namespace kelvanor
