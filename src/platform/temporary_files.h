#pragma once

#include <cstddef>

namespace kelvanor {

// Files that exist only until the program puts them in place, kept where a
// signal handler can reach them, so that no way out (a stop signal's
// deadline, a fatal signal) leaves one behind.

// The most files kept at once.
inline constexpr std::size_t kMostTemporaryFiles = 16;

// Keeps `path` (a NUL-terminated path below PATH_MAX bytes) for removal.
// Returns its slot for ForgetTemporaryFile, or -1 when every slot is taken
// or the path is too long: the caller must then remove the file itself.
[[nodiscard]] int KeepTemporaryFile(const char* path);

// The file of `slot` was renamed or removed; a slot of -1 does nothing.
void ForgetTemporaryFile(int slot);

// Removes every kept file. Async-signal-safe.
void RemoveTemporaryFilesNow();

}  // namespace kelvanor
