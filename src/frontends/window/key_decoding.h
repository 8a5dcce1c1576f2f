#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/key.h"

namespace kelvanor {

// What the window front end learned from one SDL event, in plain values:
// `keycode` and `modifiers` carry SDL's SDL_Keycode and SDL_Keymod numbers,
// `text` the UTF-8 of a text-input event.
struct WindowInputEvent {
  enum class Kind { kKeyDown, kTextInput, kQuit, kOther };
  Kind kind = Kind::kOther;
  std::int32_t keycode = 0;
  std::uint16_t modifiers = 0;
  std::string text;
};

// The keys for the console and the window's own commands an event stands for.
struct DecodedInput {
  std::vector<Key> keys;
  bool toggleFullscreen = false;
  bool operator==(const DecodedInput&) const = default;
};

// Typed characters come only from text input, so that keyboard layouts,
// dead keys and input methods work; key-down events give the editing keys.
DecodedInput DecodeWindowInput(const WindowInputEvent& event);

}  // namespace kelvanor
