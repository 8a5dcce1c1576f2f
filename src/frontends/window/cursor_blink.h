#pragma once

#include <cstdint>

namespace kelvanor {

// The blink of the cursor at a PC's rate: shown and hidden by turns, each
// phase about 0.27 s, starting shown when the wait for a key begins.
class CursorBlink {
 public:
  static constexpr std::uint64_t kPhaseMs = 267;

  void Restart(std::uint64_t nowMs) { startMs_ = nowMs; }
  bool ShownAt(std::uint64_t nowMs) const {
    return ((nowMs - startMs_) / kPhaseMs) % 2 == 0;
  }
  // At least 1, so that a wait with this timeout never spins.
  std::uint32_t MsUntilToggle(std::uint64_t nowMs) const {
    return static_cast<std::uint32_t>(kPhaseMs - (nowMs - startMs_) % kPhaseMs);
  }

 private:
  std::uint64_t startMs_ = 0;
};

}  // namespace kelvanor
