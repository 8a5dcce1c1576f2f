#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace kelvanor {

// Larger than any script a person or a test writes, small enough that a
// script of endless bytes (/dev/zero) is refused at once.
inline constexpr std::size_t kKeyScriptCapBytes = 4 * 1024 * 1024;

struct KeyScriptFileFault {
  std::string message;  // one line for standard error, or none
  int exitStatus = 0;   // how the program ends for it
};

// The bytes of the key script file at `path`, at most `capBytes` of them.
// Fails with the reason and the usage status when the file cannot be opened
// or read (a directory, say) or holds more than `capBytes` bytes, and with
// 128 + n when stop signal n came while a FIFO was opened or a pipe read.
std::variant<std::string, KeyScriptFileFault> ReadKeyScriptFile(
    const std::string& path, std::size_t capBytes = kKeyScriptCapBytes);

}  // namespace kelvanor
