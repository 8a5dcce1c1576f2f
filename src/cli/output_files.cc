#include "cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kelvanor {
namespace {

std::string WriteError(const std::filesystem::path& path, int error) {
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

// The permissions a newly created file gets; mkstemp's own are owner-only.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where a rename must put the file: a symbolic link keeps pointing at the
// new contents, so the file it names is the one replaced.
std::filesystem::path RenameTarget(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_symlink(path, error)) {
    const auto target = std::filesystem::canonical(path, error);
    if (!error) return target;
  }
  return path;
}

bool IsSpecialFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) &&
         !std::filesystem::is_regular_file(status) &&
         !std::filesystem::is_directory(status);
}

// Writes the contents to a new temporary file in the target's directory, so
// the rename stays within one file system. The data reaches the disk before
// the rename, so that a crash cannot leave an empty file under the name.
int WriteTemporaryFile(const std::filesystem::path& target,
                       std::string_view contents,
                       std::filesystem::path& temporaryPath) {
  const std::filesystem::path directory =
      target.has_parent_path() ? target.parent_path() : ".";
  std::string pattern =
      (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return errno;
  temporaryPath = pattern;
  int error = WriteAll(descriptor, contents);
  if (error == 0 && ::fchmod(descriptor, NewFileMode()) != 0) error = errno;
  if (error == 0 && ::fsync(descriptor) != 0) error = errno;
  if (::close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

int WriteDirectly(const std::filesystem::path& path,
                  std::string_view contents) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = WriteAll(descriptor, contents);
  if (::close(descriptor) != 0 && error == 0) return errno;
  return error;
}

}  // namespace

OutputFiles::~OutputFiles() {
  for (const StagedFile& file : staged_) {
    if (!file.temporaryPath.empty()) ::unlink(file.temporaryPath.c_str());
  }
}

std::optional<std::string> OutputFiles::Stage(const std::filesystem::path& path,
                                              std::string_view contents) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return WriteError(path, EISDIR);
  }
  if (IsSpecialFile(path)) {
    staged_.push_back({path, {}, std::string(contents)});
    return std::nullopt;
  }
  std::filesystem::path temporaryPath;
  const int error =
      WriteTemporaryFile(RenameTarget(path), contents, temporaryPath);
  if (error != 0) {
    if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
    return WriteError(path, error);
  }
  staged_.push_back({path, temporaryPath, {}});
  return std::nullopt;
}

std::optional<std::string> OutputFiles::Commit() {
  for (StagedFile& file : staged_) {
    int error = 0;
    if (file.temporaryPath.empty()) {
      error = WriteDirectly(file.path, file.directContents);
    } else if (::rename(file.temporaryPath.c_str(),
                        RenameTarget(file.path).c_str()) == 0) {
      file.temporaryPath.clear();
    } else {
      error = errno;
    }
    if (error != 0) return WriteError(file.path, error);
  }
  staged_.clear();
  return std::nullopt;
}

}  // namespace kelvanor
