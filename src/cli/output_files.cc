#include "cli/output_files.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <variant>

#include "platform/output_target.h"
#include "platform/temporary_files.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;

std::string WriteError(const fs::path& path, int error) {
  return "cannot write " + path.string() + ": " +
         std::generic_category().message(error);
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

std::optional<int> DescriptorReachedBy(const fs::path& path) {
  const auto resolved = ResolveOutputTarget(path);
  const auto* where = std::get_if<OutputTarget>(&resolved);
  return where ? where->descriptor : std::nullopt;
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

// A device, a FIFO or a socket: opened as it is, never truncated.
int WriteDirectly(const fs::path& path, std::string_view contents) {
  const int descriptor = OpenDirectOutput(path);
  if (descriptor < 0) return errno;
  const int error = WriteAll(descriptor, contents);
  if (::close(descriptor) != 0 && error == 0) return errno;
  return error;
}

// The file that an output to `path` ends in, in one spelling: its links
// followed as Stage follows them (a dangling one to the file it names),
// then the rest made canonical.
std::optional<fs::path> FileReachedBy(const fs::path& path) {
  const auto resolved = ResolveOutputTarget(path);
  const auto* where = std::get_if<OutputTarget>(&resolved);
  if (!where) return std::nullopt;
  // Made absolute first: a relative name none of whose parts exists yet
  // would stay as it was written.
  std::error_code error;
  const fs::path absolute = fs::absolute(where->file, error);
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
  const auto resolved = ResolveOutputTarget(path);
  if (const int* error = std::get_if<int>(&resolved)) {
    return WriteError(path, *error);
  }
  const OutputTarget& where = std::get<OutputTarget>(resolved);
  StagedFile file{path, where.file, {}, -1, where.descriptor, {}};
  if (where.descriptor) {
    if (const int error = CheckWritableDescriptor(*where.descriptor)) {
      return WriteError(path, error);
    }
    file.directContents = contents;
    staged_.push_back(std::move(file));
    return std::nullopt;
  }
  const auto kind = OutputKindOf(where.file);
  if (const int* error = std::get_if<int>(&kind)) {
    return WriteError(path, *error);
  }
  if (std::holds_alternative<DirectOutput>(kind)) {
    file.directContents = contents;
    staged_.push_back(std::move(file));
    return std::nullopt;
  }
  const int error =
      WriteTemporaryFile(where.file, std::get<RegularOutput>(kind).mode,
                         contents, file.temporaryPath, file.temporarySlot);
  staged_.push_back(std::move(file));
  if (error != 0) {
    Discard(staged_.back());
    return WriteError(path, error);
  }
  return std::nullopt;
}

std::optional<std::string> OutputFiles::Commit(
    const std::function<std::optional<std::string>()>& writeLast) {
  auto error = WriteDirectOutputs();
  if (!error && writeLast) error = writeLast();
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
