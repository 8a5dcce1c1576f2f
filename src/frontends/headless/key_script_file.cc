#include "frontends/headless/key_script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/program_end.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

FrontEndFault CannotRead(const std::string& path, int error) {
  return {
      "kelvanor: cannot read key script " + path + ": " + std::strerror(error),
      kExitUsage};
}

// Opening a FIFO waits for its writer; only a stop signal ends the wait.
int OpenForReading(const std::string& path) {
  for (;;) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR || PendingStopSignal() != 0) return fd;
  }
}

// Closes the file on every way out.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) : fd_(OpenForReading(path)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::variant<std::string, FrontEndFault> ReadKeyScriptFile(
    const std::string& path, std::size_t capBytes) {
  const OpenFile file(path);
  if (file.fd() < 0) {
    const int signal = PendingStopSignal();
    if (signal != 0) return FrontEndFault{{}, kExitSignalBase + signal};
    return CannotRead(path, errno);
  }
  struct stat status {};
  if (fstat(file.fd(), &status) != 0) return CannotRead(path, errno);
  if (S_ISDIR(status.st_mode)) return CannotRead(path, EISDIR);
  const auto tooLarge =
      FrontEndFault{"kelvanor: the key script " + path + " is larger than " +
                        std::to_string(capBytes / (1024 * 1024)) + " MiB",
                    kExitUsage};
  std::string text;
  // A plain file's size is known, so its text is read into its own room
  // at once; a pipe or a device grows the text as it comes.
  if (S_ISREG(status.st_mode)) {
    if (static_cast<std::size_t>(status.st_size) > capBytes) return tooLarge;
    text.reserve(static_cast<std::size_t>(status.st_size));
  }
  char chunk[kReadChunkBytes];
  for (;;) {
    const ssize_t count = read(file.fd(), chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) {
      const int signal = PendingStopSignal();
      if (signal != 0) return FrontEndFault{{}, kExitSignalBase + signal};
      continue;
    }
    if (count < 0) return CannotRead(path, errno);
    if (count == 0) return text;
    if (text.size() + static_cast<std::size_t>(count) > capBytes) {
      return tooLarge;
    }
    text.append(chunk, static_cast<std::size_t>(count));
  }
}

}  // namespace kelvanor
