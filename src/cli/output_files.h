#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor {

// Output files that are written completely or not at all: each is first
// written to a temporary file beside it, and all of them are renamed into
// place only when every one was written. Anything not committed is removed
// when the object goes. A path that names something other than a regular
// file (/dev/null, /dev/stdout, a pipe) cannot be replaced by a rename and is
// written directly at commit.
class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();

  // Writes `contents` for `path`. Returns an error that names the file, such
  // as "cannot write out/a.cir: No such file or directory", and then stages
  // nothing more.
  std::optional<std::string> Stage(const std::filesystem::path& path,
                                   std::string_view contents);

  // Puts every staged file in place. Returns an error that names the first
  // file that could not be put in place; the ones before it stay.
  std::optional<std::string> Commit();

 private:
  struct StagedFile {
    std::filesystem::path path;
    std::filesystem::path temporaryPath;  // empty: written at commit
    std::string directContents;
  };
  std::vector<StagedFile> staged_;
};

}  // namespace kelvanor
