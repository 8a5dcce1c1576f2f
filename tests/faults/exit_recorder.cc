// Runs a program and writes down how it ended, so that a test can tell an
// exit with status 143 from a death by SIGTERM, which a shell reports alike.
// Usage: exit_recorder PID_FILE END_FILE PROGRAM [ARGUMENT]...
// PID_FILE receives the program's process id once it runs; END_FILE one
// line, "exit N" or "signal N", and "core" after it when a core was dumped.
// Both are written whole under a temporary name and then renamed, so that a
// test polling for them never reads half a line.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& line) {
  const std::string partial = path + ".partial";
  {
    std::ofstream file(partial);
    file << line << '\n';
    if (!file) return false;
  }
  return std::rename(partial.c_str(), path.c_str()) == 0;
}

std::string EndOf(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  std::string end = "signal " + std::to_string(WTERMSIG(status));
  if (WCOREDUMP(status)) end += " core";
  return end;
}

constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGTERM};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PID_FILE END_FILE PROGRAM [ARGUMENT]...\n",
                 argv[0]);
    return 2;
  }
  // Blocked before the fork, so that neither process can die of a stop
  // signal in the window before it has set its own reaction.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (int signal : kStopSignals) sigaddset(&stopSignals, signal);
  sigprocmask(SIG_BLOCK, &stopSignals, nullptr);

  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    // The program gets the reactions a shell would give it.
    for (int signal : kStopSignals) std::signal(signal, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    execv(argv[3], argv + 3);
    std::perror(argv[3]);
    _exit(127);
  }
  // The recorder outlives a hang-up of its terminal, so that it can still
  // write down how the program ended.
  for (int signal : kStopSignals) std::signal(signal, SIG_IGN);
  sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
  if (!WriteWhole(argv[1], std::to_string(child))) std::perror(argv[1]);

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("waitpid");
      return 2;
    }
  }
  if (!WriteWhole(argv[2], EndOf(status))) std::perror(argv[2]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
