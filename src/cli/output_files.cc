#include "cli/output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <variant>

#include "platform/temporary_files.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;

// As the kernel allows before it says "Too many levels of symbolic links".
constexpr int kMostLinksFollowed = 40;

std::string WriteError(const fs::path& path, int error) {
  return "cannot write " + path.string() + ": " +
         std::generic_category().message(error);
}

// Writes everything or returns the errno of the failure.
int WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written =
        ::write(descriptor, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Every signal waits while this lives, so that a handler never sees half
// of a step that must be whole.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

// The permissions a newly created file gets; mkstemp's own are owner-only.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

fs::path DirectoryOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::optional<int> WholeNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0) {
    return std::nullopt;
  }
  return number;
}

// The descriptor that `path` names when it is an entry of the program's
// own descriptor directory (/proc/self/fd/N, /dev/fd/N, /proc/PID/fd/N or
// a thread's), which stands for the open file as it is.
std::optional<int> DescriptorNamedBy(const fs::path& path) {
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

// What `path` leads to once its symbolic links are followed.
struct ResolvedPath {
  fs::path target;
  std::optional<int> descriptor;
};

std::variant<ResolvedPath, int> Resolve(const fs::path& path) {
  fs::path current = path;
  for (int link = 0; link <= kMostLinksFollowed; ++link) {
    if (auto descriptor = DescriptorNamedBy(current)) {
      return ResolvedPath{current, descriptor};
    }
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return ResolvedPath{current, std::nullopt};
      return errno;
    }
    if (!S_ISLNK(status.st_mode)) return ResolvedPath{current, std::nullopt};
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) return error.value();
    current = next.is_absolute() ? next : DirectoryOf(current) / next;
  }
  return ELOOP;
}

std::optional<int> DescriptorReachedBy(const fs::path& path) {
  const auto resolved = Resolve(path);
  const auto* where = std::get_if<ResolvedPath>(&resolved);
  return where ? where->descriptor : std::nullopt;
}

// How a resolved target is written: by rename, directly, or not at all.
struct RegularTarget {
  mode_t mode;
};
struct DirectTarget {};
using TargetKind = std::variant<RegularTarget, DirectTarget, int>;

TargetKind KindOf(const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return RegularTarget{NewFileMode()};
    return errno;
  }
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return DirectTarget{};
  // A file nobody may write is refused even where the program could
  // replace it (as root, or in a directory it may write).
  if (::access(target.c_str(), W_OK) != 0) return errno;
  if ((status.st_mode & 0222) == 0) return EACCES;
  return RegularTarget{status.st_mode & 07777};
}

// ".NAME.XXXXXX" beside the target, NAME shortened where the whole would
// pass the longest name the directory allows.
std::string TemporaryPattern(const fs::path& target) {
  constexpr std::size_t kAddedBytes = std::string_view("..XXXXXX").size();
  const fs::path directory = DirectoryOf(target);
  long longestName = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  if (longestName <= 0) longestName = NAME_MAX;
  std::string name = target.filename().string();
  const std::size_t room = static_cast<std::size_t>(longestName) - kAddedBytes;
  if (name.size() > room) name.resize(room);
  return (directory / ("." + name + ".XXXXXX")).string();
}

// Creates the temporary file and keeps it for the signal handlers in one
// step, so that no signal can come between the two. Returns the open
// descriptor, or minus the errno.
int CreateTemporaryFile(const fs::path& target, fs::path& temporaryPath,
                        int& slot) {
  std::string pattern = TemporaryPattern(target);
  if (pattern.size() >= PATH_MAX) return -ENAMETOOLONG;
  const SignalsHeldBack heldBack;
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return -errno;
  slot = KeepTemporaryFile(pattern.c_str());
  if (slot < 0) {
    ::close(descriptor);
    ::unlink(pattern.c_str());
    return -EMFILE;
  }
  temporaryPath = pattern;
  return descriptor;
}

// Writes the contents to a new temporary file in the target's directory, so
// the rename stays within one file system. The data reaches the disk before
// the rename, so that a crash cannot leave an empty file under the name.
int WriteTemporaryFile(const fs::path& target, mode_t mode,
                       std::string_view contents, fs::path& temporaryPath,
                       int& slot) {
  const int descriptor = CreateTemporaryFile(target, temporaryPath, slot);
  if (descriptor < 0) return -descriptor;
  int error = WriteAll(descriptor, contents);
  if (error == 0 && ::fchmod(descriptor, mode) != 0) error = errno;
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

// A socket cannot be opened; it is connected to.
int ConnectToSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) return -1;
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address),
                sizeof address) != 0) {
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

// A device, a FIFO or a socket: opened as it is, never truncated.
int WriteDirectly(const fs::path& path, std::string_view contents) {
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0 && errno == ENXIO) descriptor = ConnectToSocket(path);
  if (descriptor < 0) return errno;
  const int error = WriteAll(descriptor, contents);
  if (::close(descriptor) != 0 && error == 0) return errno;
  return error;
}

// A descriptor named by a path can take the output when it is open for
// writing.
int CheckWritableDescriptor(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0) return errno;
  return (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
}

// The file that an output to `path` ends in, in one spelling: its links
// followed as Stage follows them (a dangling one to the file it names),
// then the rest made canonical.
std::optional<fs::path> FileReachedBy(const fs::path& path) {
  const auto resolved = Resolve(path);
  const auto* where = std::get_if<ResolvedPath>(&resolved);
  if (!where) return std::nullopt;
  // Made absolute first: a relative name none of whose parts exists yet
  // would stay as it was written.
  std::error_code error;
  const fs::path absolute = fs::absolute(where->target, error);
  if (error) return std::nullopt;
  fs::path canonical = fs::weakly_canonical(absolute, error);
  if (error) return std::nullopt;
  return canonical;
}

bool NameOneFile(const fs::path& a, const fs::path& b) {
  if (a.lexically_normal() == b.lexically_normal()) return true;
  // Two descriptors may lead to one terminal or pipe and still be two
  // outputs, as standard output and standard error are.
  const auto descriptorA = DescriptorReachedBy(a);
  const auto descriptorB = DescriptorReachedBy(b);
  if (descriptorA || descriptorB) return descriptorA == descriptorB;
  const auto fileA = FileReachedBy(a);
  const auto fileB = FileReachedBy(b);
  return fileA && fileB && *fileA == *fileB;
}

}  // namespace

OutputFiles::~OutputFiles() {
  for (StagedFile& file : staged_) Discard(file);
}

void OutputFiles::Discard(StagedFile& file) {
  if (file.temporaryPath.empty()) return;
  ::unlink(file.temporaryPath.c_str());
  ForgetTemporaryFile(file.temporarySlot);
  file.temporaryPath.clear();
}

std::optional<std::string> OutputFiles::Stage(const fs::path& path,
                                              std::string_view contents) {
  const auto resolved = Resolve(path);
  if (const int* error = std::get_if<int>(&resolved)) {
    return WriteError(path, *error);
  }
  const ResolvedPath& where = std::get<ResolvedPath>(resolved);
  StagedFile file{path, where.target, {}, -1, where.descriptor, {}};
  if (where.descriptor) {
    if (const int error = CheckWritableDescriptor(*where.descriptor)) {
      return WriteError(path, error);
    }
    file.directContents = contents;
    staged_.push_back(std::move(file));
    return std::nullopt;
  }
  const TargetKind kind = KindOf(where.target);
  if (const int* error = std::get_if<int>(&kind)) {
    return WriteError(path, *error);
  }
  if (std::holds_alternative<DirectTarget>(kind)) {
    file.directContents = contents;
    staged_.push_back(std::move(file));
    return std::nullopt;
  }
  const int error =
      WriteTemporaryFile(where.target, std::get<RegularTarget>(kind).mode,
                         contents, file.temporaryPath, file.temporarySlot);
  staged_.push_back(std::move(file));
  if (error != 0) {
    Discard(staged_.back());
    return WriteError(path, error);
  }
  return std::nullopt;
}

std::optional<std::string> OutputFiles::Commit() {
  auto error = WriteDirectOutputs();
  if (!error) error = RenameAll();
  for (StagedFile& file : staged_) Discard(file);
  staged_.clear();
  return error;
}

std::optional<std::string> OutputFiles::WriteDirectOutputs() {
  for (const StagedFile& file : staged_) {
    if (!file.temporaryPath.empty()) continue;
    const int error = file.descriptor
                          ? WriteAll(*file.descriptor, file.directContents)
                          : WriteDirectly(file.target, file.directContents);
    if (error != 0) return WriteError(file.path, error);
  }
  return std::nullopt;
}

std::optional<std::string> OutputFiles::RenameAll() {
  const SignalsHeldBack heldBack;
  for (StagedFile& file : staged_) {
    if (file.temporaryPath.empty()) continue;
    if (::rename(file.temporaryPath.c_str(), file.target.c_str()) != 0) {
      return WriteError(file.path, errno);
    }
    ForgetTemporaryFile(file.temporarySlot);
    file.temporaryPath.clear();
  }
  return std::nullopt;
}

std::optional<RepeatedOutput> RepeatedOutputFile(
    const std::vector<fs::path>& paths) {
  for (std::size_t later = 1; later < paths.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (NameOneFile(paths[earlier], paths[later])) {
        return RepeatedOutput{earlier, later};
      }
    }
  }
  return std::nullopt;
}

}  // namespace kelvanor
