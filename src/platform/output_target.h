#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

namespace kelvanor {

// Where an output that a path names goes, for every writer of the program's
// outputs, so that none of them truncates what the caller opened or writes
// over a file it was told to leave alone.

// The directory that the file `path` names lies in: its parent, or "." for
// a bare name.
std::filesystem::path DirectoryOf(const std::filesystem::path& path);

// What a path leads to once its symbolic links are followed: a dangling one
// to the file it names, at most 40 links, as the kernel allows.
struct OutputTarget {
  std::filesystem::path file;  // the last name reached
  // Set when that name is an entry of the program's own descriptor
  // directory (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, a
  // thread's): the descriptor stands for the open file as the caller opened
  // it, appending where it appends.
  std::optional<int> descriptor;
};

// Returns the target, or the errno of a link that cannot be read (ELOOP for
// too many links).
std::variant<OutputTarget, int> ResolveOutputTarget(
    const std::filesystem::path& path);

// A regular file, or none yet: written whole under its name, with the mode
// it has or that a new file gets under the umask.
struct RegularOutput {
  mode_t mode;
};
// A character or block device, a FIFO or a socket: opened and written as it
// is, never truncated nor replaced.
struct DirectOutput {};

// How `file` (a resolved target, not a descriptor's name) is written, or the
// errno that refuses it: EISDIR for a directory, EACCES for a file nobody may
// write (also for root), or what stat says.
std::variant<RegularOutput, DirectOutput, int> OutputKindOf(
    const std::filesystem::path& file);

// Opens a DirectOutput for writing (a socket: connects to it). Returns the
// descriptor, or -1 with errno set.
int OpenDirectOutput(const std::filesystem::path& file);

// 0 when `descriptor` is open for writing, else its errno (EBADF for one
// open only for reading).
int CheckWritableDescriptor(int descriptor);

// Opens an output written as it goes, such as a log: the descriptor the
// name stands for (duplicated), a direct output as it is, a regular file
// created or emptied (its mode kept). Returns the descriptor, which the
// caller closes, or minus the errno (as OutputKindOf refuses); -EINTR when
// a stop signal ended the wait for a FIFO's reader.
int OpenStreamedOutput(const std::filesystem::path& path);

// Writes all of `contents`, again after an interruption. Returns 0 or the
// errno of the failure.
int WriteAll(int descriptor, std::string_view contents);

}  // namespace kelvanor
