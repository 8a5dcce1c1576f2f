#pragma once

#include <cstdint>

namespace kelvanor {

// A key as the console's line input sees it, whatever front end produced it.
enum class KeyKind {
  kCharacter,  // `character` holds the code-page-437 byte typed
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kEscape,
  // Keys that type nothing; only the results screen gives them a meaning
  // (F2 its response screen, F3 its best-fit parts).
  kF2,
  kF3,
  kEndOfInput,  // the keyboard is gone: stdin closed, terminal hung up
  kStop,        // a termination signal arrived; `signal` holds its number
  kCloseWindow  // the user closed the program's window
};

struct Key {
  KeyKind kind = KeyKind::kEndOfInput;
  std::uint8_t character = 0;
  int signal = 0;

  static Key Character(std::uint8_t byte) {
    return {KeyKind::kCharacter, byte, 0};
  }
  static Key Of(KeyKind kind) { return {kind, 0, 0}; }
  static Key Stop(int signalNumber) {
    return {KeyKind::kStop, 0, signalNumber};
  }
  bool operator==(const Key&) const = default;
};

}  // namespace kelvanor
