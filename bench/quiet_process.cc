/*
 * Starts a child process with its streams redirected by spawn file actions, waits for it, and
 * folds its outcome into one bool.
 */
#include "quiet_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kelvanor::bench {

bool RunQuietly(const std::vector<std::string>& arguments,
                const char* inputPath) {
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Without a path the child inherits the caller's standard input.
  if (inputPath != nullptr) {
    posix_spawn_file_actions_addopen(&quiet, 0, inputPath, O_RDONLY, 0);
  }
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    // The pointers borrow the strings of `arguments`; the cast only meets the POSIX signature,
    // which does not modify them.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  // The order matters: `status` is read only once waitpid has returned this child, and a child
  // ended by a signal gives false.
  const bool ran = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(),
                                environ) == 0 &&
                   waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  return ran;
}

}  // namespace kelvanor::bench
