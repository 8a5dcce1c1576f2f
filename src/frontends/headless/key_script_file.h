#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "console/front_end.h"

namespace kelvanor {

// Larger than any script a person or a test writes, small enough that a
// script of endless bytes (/dev/zero) is refused at once.
inline constexpr std::size_t kKeyScriptCapBytes = 4 * 1024 * 1024;

// The bytes of the key script file at `path`, at most `capBytes` of them.
// Fails with the reason and the usage status when the file cannot be opened
// or read (a directory, say) or holds more than `capBytes` bytes, and with
// 128 + n when stop signal n came while a FIFO was opened or a pipe read.
std::variant<std::string, FrontEndFault> ReadKeyScriptFile(
    const std::string& path, std::size_t capBytes = kKeyScriptCapBytes);

}  // namespace kelvanor
