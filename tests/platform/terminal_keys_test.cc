/*
 * Checks how DecodeTerminalInput turns curses input into the program's keys. FunctionKey and Typed
 * build the two sorts of input, and the three tables cover editing keys, characters that become
 * code page 437 bytes, and input that must be ignored.
 */
#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

// Last, and without its function-like macros, as the test needs nothing
// from it but the key codes.
#define NCURSES_NOMACROS
#include <curses.h>

namespace kelvanor {
namespace {

// One row of a table: `name` is printed when the row fails, and an `expected` of nullopt means
// that the input gives no key.
struct KeyCase {
  const char* name;
  TerminalInput input;
  std::optional<Key> expected;
};

// The flag is needed because curses key codes overlap Unicode: KEY_LEFT is 260 in ncurses, which
// as a typed character would be U+0104.
TerminalInput FunctionKey(int code) {
  return {true, static_cast<std::uint32_t>(code)};
}
TerminalInput Typed(char32_t character) { return {false, character}; }

// Several inputs share one key since terminals differ: Enter may arrive as a line feed, a carriage
// return or a key code, and Backspace as DEL, Ctrl-H or a key code.
TEST(DecodeTerminalInput, MapsEveryKeyOfLineInput) {
  const KeyCase cases[] = {
      {"line feed", Typed(U'\n'), Key::Of(KeyKind::kEnter)},
      {"carriage return", Typed(U'\r'), Key::Of(KeyKind::kEnter)},
      {"keypad Enter", FunctionKey(KEY_ENTER), Key::Of(KeyKind::kEnter)},
      {"Backspace key", FunctionKey(KEY_BACKSPACE),
       Key::Of(KeyKind::kBackspace)},
      {"DEL", Typed(0x7F), Key::Of(KeyKind::kBackspace)},
      {"Ctrl-H", Typed(0x08), Key::Of(KeyKind::kBackspace)},
      {"Delete", FunctionKey(KEY_DC), Key::Of(KeyKind::kDelete)},
      {"Left", FunctionKey(KEY_LEFT), Key::Of(KeyKind::kLeft)},
      {"Right", FunctionKey(KEY_RIGHT), Key::Of(KeyKind::kRight)},
      {"Home", FunctionKey(KEY_HOME), Key::Of(KeyKind::kHome)},
      {"keypad Home", FunctionKey(KEY_A1), Key::Of(KeyKind::kHome)},
      {"Find as Home", FunctionKey(KEY_FIND), Key::Of(KeyKind::kHome)},
      {"End", FunctionKey(KEY_END), Key::Of(KeyKind::kEnd)},
      {"keypad End", FunctionKey(KEY_C1), Key::Of(KeyKind::kEnd)},
      {"Select as End", FunctionKey(KEY_SELECT), Key::Of(KeyKind::kEnd)},
      {"Esc", Typed(0x1B), Key::Of(KeyKind::kEscape)},
      {"F2", FunctionKey(KEY_F(2)), Key::Of(KeyKind::kF2)},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(DecodeTerminalInput(c.input), c.expected) << c.name;
  }
}

// ASCII keeps its number, while other characters need the table: e acute is U+00E9 (233) in
// Unicode but byte 130 in code page 437.
TEST(DecodeTerminalInput, TypesPrintableCharactersAsCodePage437Bytes) {
  const KeyCase cases[] = {
      {"digit", Typed(U'4'), Key::Character('4')},
      {"blank", Typed(U' '), Key::Character(' ')},
      {"comma", Typed(U','), Key::Character(',')},
      {"tilde", Typed(U'~'), Key::Character('~')},
      {"e acute", Typed(U'\u00E9'), Key::Character(130)},
      {"ohm", Typed(U'\u03A9'), Key::Character(234)},
      {"one half", Typed(U'\u00BD'), Key::Character(171)},
      {"micro", Typed(U'\u00B5'), Key::Character(230)},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(DecodeTerminalInput(c.input), c.expected) << c.name;
  }
}

// A control character must not pass through as a byte of the same number: 0x85 is 133, which code
// page 437 shows as a letter. The euro sign and the CJK character have no byte there at all.
TEST(DecodeTerminalInput, IgnoresWhatLineInputCannotUse) {
  const KeyCase cases[] = {
      {"euro sign", Typed(U'\u20AC'), std::nullopt},
      {"CJK character", Typed(U'\u4E2D'), std::nullopt},
      {"tab", Typed(U'\t'), std::nullopt},
      {"Ctrl-A", Typed(0x01), std::nullopt},
      {"NUL", Typed(0x00), std::nullopt},
      {"C1 control", Typed(0x85), std::nullopt},
      {"F1", FunctionKey(KEY_F(1)), std::nullopt},
      {"Up", FunctionKey(KEY_UP), std::nullopt},
      {"Page Down", FunctionKey(KEY_NPAGE), std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(DecodeTerminalInput(c.input), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace kelvanor
