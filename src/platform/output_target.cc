/*
 * Finds out what an output path really leads to and opens it accordingly. OpenStreamedOutput joins
 * the steps: it resolves the path, then either checks and duplicates a descriptor the program
 * already holds, or asks for the kind of file and opens that. Errors travel in different forms: a
 * positive errno from the checks, the resolver and WriteAll, -1 with errno set from
 * OpenDirectOutput, and a negative errno from OpenStreamedOutput.
 */
#include "platform/output_target.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;

// As the kernel allows before it says "Too many levels of symbolic links".
constexpr int kMostLinksFollowed = 40;

std::optional<int> WholeNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars accepts a minus sign for an int, so negative numbers are refused separately.
  if (error != std::errc() || end != text.data() + text.size() || number < 0) {
    return std::nullopt;
  }
  return number;
}

// The descriptor that `path` names when it is an entry of the program's
// own descriptor directory (/proc/self/fd/N, /dev/fd/N, /proc/PID/fd/N or
// a thread's), which stands for the open file as it is.
std::optional<int> DescriptorNamedBy(const fs::path& path) {
  // Only the directory is resolved, since resolving the last name as well would go through to the
  // open file and lose the descriptor number. realpath allocates its result with malloc, hence the
  // free.
  const std::unique_ptr<char, decltype(&std::free)> directory(
      ::realpath(DirectoryOf(path).c_str(), nullptr), &std::free);
  if (!directory) return std::nullopt;
  const std::string_view resolved = directory.get();
  const std::string ownProcess = "/proc/" + std::to_string(::getpid());
  const bool isDescriptorDirectory =
      resolved == ownProcess + "/fd" ||
      (resolved.starts_with(ownProcess + "/task/") &&
       resolved.ends_with("/fd"));
  if (!isDescriptorDirectory) return std::nullopt;
  return WholeNumber(path.filename().native());
}

// The permissions a newly created file gets.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives the
  // mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A socket cannot be opened; it is connected to.
int ConnectToSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equal length is refused too, because the terminating zero needs a byte; it comes from the
  // zeroed address, not from the copy.
  if (path.native().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address),
                sizeof address) != 0) {
    // close may change errno, and the caller needs the one from connect.
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

}  // namespace

fs::path DirectoryOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::variant<OutputTarget, int> ResolveOutputTarget(const fs::path& path) {
  fs::path current = path;
  for (int link = 0; link <= kMostLinksFollowed; ++link) {
    // This must come before lstat: entries of the descriptor directory are links themselves and
    // would be followed. /dev/stdout, usually a link to /proc/self/fd/1, is followed once and then
    // ends here with descriptor 1.
    if (auto descriptor = DescriptorNamedBy(current)) {
      return OutputTarget{current, descriptor};
    }
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return OutputTarget{current, std::nullopt};
      return errno;
    }
    if (!S_ISLNK(status.st_mode)) return OutputTarget{current, std::nullopt};
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) return error.value();
    // A relative link counts from the directory that holds it: /a/b pointing to c leads to /a/c.
    current = next.is_absolute() ? next : DirectoryOf(current) / next;
  }
  return ELOOP;
}

std::variant<RegularOutput, DirectOutput, int> OutputKindOf(
    const fs::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno == ENOENT) return RegularOutput{NewFileMode()};
    return errno;
  }
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return DirectOutput{};
  // A file nobody may write is refused even where the program could
  // replace it (as root, or in a directory it may write).
  if (::access(file.c_str(), W_OK) != 0) return errno;
  // For root, access succeeds even on a file of mode 0444, so the write bits are tested as well.
  if ((status.st_mode & 0222) == 0) return EACCES;
  return RegularOutput{status.st_mode & 07777};
}

int OpenDirectOutput(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  // Opening the name of a Unix socket fails with ENXIO, and only then is a connection tried.
  if (descriptor < 0 && errno == ENXIO) return ConnectToSocket(file);
  return descriptor;
}

int CheckWritableDescriptor(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0) return errno;
  // The access mode is a field of values, not single flags; O_RDONLY is 0 on Linux, so it must be
  // masked out and compared.
  return (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
}

int OpenStreamedOutput(const fs::path& path) {
  const auto resolved = ResolveOutputTarget(path);
  if (const int* error = std::get_if<int>(&resolved)) return -*error;
  const OutputTarget& target = std::get<OutputTarget>(resolved);
  if (target.descriptor) {
    if (const int error = CheckWritableDescriptor(*target.descriptor)) {
      return -error;
    }
    // The caller can close the copy without closing the original. Both share one file offset and
    // the append flag.
    const int copy = ::fcntl(*target.descriptor, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 ? copy : -errno;
  }
  const auto kind = OutputKindOf(target.file);
  if (const int* error = std::get_if<int>(&kind)) return -*error;
  // Opening a FIFO waits for its reader; only a stop signal ends the wait.
  for (;;) {
    const int descriptor =
        std::holds_alternative<DirectOutput>(kind)
            ? OpenDirectOutput(target.file)
            : ::open(target.file.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY,
                     std::get<RegularOutput>(kind).mode);
    if (descriptor >= 0) return descriptor;
    // An interruption by any other signal opens again.
    if (errno != EINTR || PendingStopSignal() != 0) return -errno;
  }
}

int WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written =
        ::write(descriptor, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: if 4 of 10 bytes went out, the next round writes the other 6.
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace kelvanor
