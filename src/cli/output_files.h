#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor {

// The output files of one run, put in place so that either every new file
// is there or every old one still is.
//
// A regular file (new, or one to replace) is first written in full to a
// temporary file beside it and flushed to the disk; its mode is kept. Only
// when every output of the run has been written are the temporary files
// renamed over their targets, all in one step with every signal held back.
// The temporary files are kept for removal by the signal handlers
// (platform/temporary_files.h) and are removed when the object goes
// uncommitted, so no way out leaves one behind.
//
// What a rename cannot replace is written directly at the commit, before
// any rename: a name of one of the program's open file descriptors
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written to that
// descriptor as it is (appending where it appends), and a character or
// block device, a FIFO or a socket is opened and written. A symbolic link
// is followed, also when it dangles, so that the file it names is written
// and the link stays.
class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();

  // Writes `contents` for `path`, or keeps them for a direct write. Returns
  // an error that names the file, such as "cannot write out/a.cir: No such
  // file or directory"; a directory, and a file that exists but may not be
  // written (read-only), are refused with "Is a directory" and "Permission
  // denied". After an error nothing more should be staged.
  std::optional<std::string> Stage(const std::filesystem::path& path,
                                   std::string_view contents);

  // Writes the direct outputs, then calls `writeLast` when one is given
  // (the run's other output, such as its text on standard output, which
  // must be written whole before any file is replaced; it returns its
  // error), then renames every temporary file into place. Returns the
  // error of the first write that failed, naming its file: when a direct
  // write or `writeLast` failed, no file has been replaced. Either way, no
  // temporary file is left.
  std::optional<std::string> Commit(
      const std::function<std::optional<std::string>()>& writeLast = {});

 private:
  struct StagedFile {
    std::filesystem::path path;           // as the user named it
    std::filesystem::path target;         // the file a rename replaces
    std::filesystem::path temporaryPath;  // empty: written directly
    int temporarySlot = -1;               // its slot for the signal handlers
    std::optional<int> descriptor;        // a descriptor named by the path
    std::string directContents;
  };
  void Discard(StagedFile& file);
  std::optional<std::string> WriteDirectOutputs();
  std::optional<std::string> RenameAll();

  std::vector<StagedFile> staged_;
};

// Two paths of `paths` that name the same output, by their indexes (the
// earlier first, the later as early as can be): the same text once
// normalized ("a//b.csv", "./a/b.csv"), one file through links or other
// spellings, or one file descriptor; nothing when all differ.
struct RepeatedOutput {
  std::size_t earlier;
  std::size_t later;
};
std::optional<RepeatedOutput> RepeatedOutputFile(
    const std::vector<std::filesystem::path>& paths);

}  // namespace kelvanor
