#include "frontends/terminal/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <array>
#include <utility>

#include "charset/cp437.h"

namespace kelvanor {
namespace {

using KeyOfCode = std::pair<std::uint32_t, KeyKind>;

constexpr std::array<KeyOfCode, 12> kFunctionKeys = {{
    {KEY_ENTER, KeyKind::kEnter},
    {KEY_BACKSPACE, KeyKind::kBackspace},
    {KEY_DC, KeyKind::kDelete},
    {KEY_LEFT, KeyKind::kLeft},
    {KEY_RIGHT, KeyKind::kRight},
    {KEY_HOME, KeyKind::kHome},
    {KEY_END, KeyKind::kEnd},
    // The keypad's Home and End, where the terminal tells them apart.
    {KEY_A1, KeyKind::kHome},
    {KEY_C1, KeyKind::kEnd},
    // Some terminals send Home and End as the Find and Select keys.
    {KEY_FIND, KeyKind::kHome},
    {KEY_SELECT, KeyKind::kEnd},
    {KEY_F(2), KeyKind::kF2},
}};

// Enter arrives as line feed or carriage return depending on the terminal's
// input translation; Backspace as DEL or as Ctrl-H.
constexpr std::array<KeyOfCode, 5> kControlCharacters = {{
    {U'\n', KeyKind::kEnter},
    {U'\r', KeyKind::kEnter},
    {0x7F, KeyKind::kBackspace},
    {U'\b', KeyKind::kBackspace},
    {0x1B, KeyKind::kEscape},
}};

template <std::size_t N>
std::optional<Key> Lookup(const std::array<KeyOfCode, N>& table,
                          std::uint32_t code) {
  const auto found = std::find_if(
      table.begin(), table.end(),
      [code](const KeyOfCode& entry) { return entry.first == code; });
  if (found == table.end()) return std::nullopt;
  return Key::Of(found->second);
}

std::optional<Key> DecodeCharacter(char32_t character) {
  if (auto key = Lookup(kControlCharacters, character)) return key;
  const auto byte = TypedCp437Byte(character);
  if (!byte) return std::nullopt;
  return Key::Character(*byte);
}

}  // namespace

std::optional<Key> DecodeTerminalInput(TerminalInput input) {
  if (input.functionKey) return Lookup(kFunctionKeys, input.code);
  return DecodeCharacter(static_cast<char32_t>(input.code));
}

}  // namespace kelvanor
