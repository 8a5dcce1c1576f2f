#include "frontends/window/key_decoding.h"

#include <SDL2/SDL_keyboard.h>

#include <array>
#include <optional>
#include <string_view>

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace kelvanor {
namespace {

struct KeyOfKeycode {
  SDL_Keycode keycode;
  KeyKind kind;
};

// The keys that type no text but mean something to the console.
constexpr std::array<KeyOfKeycode, 11> kNamedKeys = {{
    {SDLK_RETURN, KeyKind::kEnter},
    {SDLK_KP_ENTER, KeyKind::kEnter},
    {SDLK_BACKSPACE, KeyKind::kBackspace},
    {SDLK_DELETE, KeyKind::kDelete},
    {SDLK_LEFT, KeyKind::kLeft},
    {SDLK_RIGHT, KeyKind::kRight},
    {SDLK_HOME, KeyKind::kHome},
    {SDLK_END, KeyKind::kEnd},
    {SDLK_ESCAPE, KeyKind::kEscape},
    {SDLK_F2, KeyKind::kF2},
    {SDLK_F3, KeyKind::kF3},
}};

// With Num Lock off the keypad edits, as its second labels say; with it on
// its digits arrive as text input.
constexpr std::array<KeyOfKeycode, 5> kKeypadEditingKeys = {{
    {SDLK_KP_4, KeyKind::kLeft},
    {SDLK_KP_6, KeyKind::kRight},
    {SDLK_KP_7, KeyKind::kHome},
    {SDLK_KP_1, KeyKind::kEnd},
    {SDLK_KP_PERIOD, KeyKind::kDelete},
}};

template <std::size_t N>
std::optional<KeyKind> Lookup(const std::array<KeyOfKeycode, N>& table,
                              SDL_Keycode keycode) {
  for (const auto& entry : table) {
    if (entry.keycode == keycode) return entry.kind;
  }
  return std::nullopt;
}

bool IsEnterKey(SDL_Keycode keycode) {
  return keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
}

DecodedInput DecodeKeyDown(const WindowInputEvent& event) {
  const auto keycode = static_cast<SDL_Keycode>(event.keycode);
  if (IsEnterKey(keycode) && (event.modifiers & KMOD_ALT) != 0) {
    return {{}, true};
  }
  auto kind = Lookup(kNamedKeys, keycode);
  if (!kind && (event.modifiers & KMOD_NUM) == 0) {
    kind = Lookup(kKeypadEditingKeys, keycode);
  }
  if (!kind) return {};
  return {{Key::Of(*kind)}, false};
}

// A text event holds whole characters, so bytes left incomplete at its end
// are as broken as invalid ones: both type nothing.
DecodedInput DecodeText(std::string_view text) {
  DecodedInput decoded;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (step.status == Utf8Status::kIncomplete) break;
    text.remove_prefix(step.length);
    if (step.status != Utf8Status::kCharacter) continue;
    if (const auto byte = TypedCp437Byte(step.character)) {
      decoded.keys.push_back(Key::Character(*byte));
    }
  }
  return decoded;
}

}  // namespace

DecodedInput DecodeWindowInput(const WindowInputEvent& event) {
  switch (event.kind) {
    case WindowInputEvent::Kind::kKeyDown:
      return DecodeKeyDown(event);
    case WindowInputEvent::Kind::kTextInput:
      return DecodeText(event.text);
    case WindowInputEvent::Kind::kQuit:
      return {{Key::Of(KeyKind::kCloseWindow)}, false};
    case WindowInputEvent::Kind::kOther:
      break;
  }
  return {};
}

}  // namespace kelvanor
