#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace kelvanor {
namespace {

constexpr char kLeave[] = "\x1b[?1049l\x1b[?25h";
// What the restore writes: CAN, then the leave sequence.
const std::string kWritten = std::string("\x18") + kLeave;

// A pseudo-terminal: the program's side (`terminal`) in the modes a shell
// leaves, and the side that reads what the program writes (`screen`).
class TerminalRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    ASSERT_EQ(grantpt(screen), 0);
    ASSERT_EQ(unlockpt(screen), 0);
    terminal = open(ptsname(screen), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(tcgetattr(terminal, &shellModes), 0);
    ASSERT_TRUE(shellModes.c_lflag & ICANON);
  }
  void TearDown() override {
    ForgetTerminalForRestore();
    close(terminal);
    close(screen);
  }

  // Types Ctrl-S on the keyboard side and waits until the terminal has taken
  // it: output stopped, no room to write.
  bool StopOutputByCtrlS() const {
    const char stop = 0x13;
    if (write(screen, &stop, 1) != 1) return false;
    for (int tries = 0; tries < 200; ++tries) {
      pollfd writable{terminal, POLLOUT, 0};
      if (poll(&writable, 1, 0) == 0) return true;
      usleep(5000);
    }
    return false;
  }

  void SetProgramModes() {
    termios modes = shellModes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &modes), 0);
  }
  bool ModesAreTheShells() const {
    termios now{};
    tcgetattr(terminal, &now);
    return now.c_lflag == shellModes.c_lflag &&
           now.c_iflag == shellModes.c_iflag &&
           now.c_oflag == shellModes.c_oflag;
  }
  // What reached the screen side within `waitMs`.
  std::string ScreenReceived(int waitMs = 200) const {
    std::string received;
    pollfd ready{screen, POLLIN, 0};
    while (poll(&ready, 1, waitMs) > 0) {
      char buffer[4096];
      const ssize_t count = read(screen, buffer, sizeof buffer);
      if (count <= 0) break;
      received.append(buffer, static_cast<std::size_t>(count));
      waitMs = 20;
    }
    return received;
  }

  int screen = -1;
  int terminal = -1;
  termios shellModes{};
};

TEST_F(TerminalRestoreTest, PutsBackTheModesAndWritesTheLeaveSequence) {
  KeepTerminalForRestore(terminal, shellModes, kLeave);
  SetProgramModes();
  RestoreTerminalNow();
  EXPECT_TRUE(ModesAreTheShells());
  EXPECT_EQ(ScreenReceived(), kWritten);
}

TEST_F(TerminalRestoreTest, RestartsOutputStoppedByCtrlS) {
  KeepTerminalForRestore(terminal, shellModes, kLeave);
  SetProgramModes();
  ASSERT_TRUE(StopOutputByCtrlS());
  RestoreTerminalNow();
  EXPECT_TRUE(ModesAreTheShells());
  EXPECT_EQ(ScreenReceived(), kWritten);
}

TEST_F(TerminalRestoreTest, ResumingOutputLetsAStoppedWriteThrough) {
  KeepTerminalForRestore(terminal, shellModes, kLeave);
  ASSERT_TRUE(StopOutputByCtrlS());
  ResumeTerminalOutput();
  ASSERT_EQ(write(terminal, "y", 1), 1);
  EXPECT_EQ(ScreenReceived(), "y");
}

// A terminal that reads nothing: the restore does not wait for it.
TEST_F(TerminalRestoreTest, DoesNotWaitForATerminalThatTakesNoOutput) {
  KeepTerminalForRestore(terminal, shellModes, kLeave);
  SetProgramModes();
  const int flags = fcntl(terminal, F_GETFL);
  fcntl(terminal, F_SETFL, flags | O_NONBLOCK);
  const std::string filler(4096, 'f');
  while (write(terminal, filler.data(), filler.size()) > 0) {
  }
  fcntl(terminal, F_SETFL, flags);
  RestoreTerminalNow();  // returns; a wait would hang the test
  EXPECT_TRUE(ModesAreTheShells());
}

TEST_F(TerminalRestoreTest, ForgottenTerminalIsLeftAlone) {
  KeepTerminalForRestore(terminal, shellModes, kLeave);
  SetProgramModes();
  ForgetTerminalForRestore();
  RestoreTerminalNow();
  EXPECT_FALSE(ModesAreTheShells());
  EXPECT_EQ(ScreenReceived(100), "");
}

}  // namespace
}  // namespace kelvanor
