#pragma once

#include <cstdint>
#include <optional>

#include "console/key.h"

namespace kelvanor {

// One result of the terminal's wide-character read: either a function key
// code of the curses library or a typed Unicode character.
struct TerminalInput {
  bool functionKey = false;
  std::uint32_t code = 0;
};

// The key that the console gets for one terminal input, or nothing for an
// input it has no use for (a character outside code page 437, a control
// character without a meaning in line input, an unknown function key).
std::optional<Key> DecodeTerminalInput(TerminalInput input);

}  // namespace kelvanor
