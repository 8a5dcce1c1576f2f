/*
 * Feeds single window events to DecodeWindowInput and compares the keys and the full-screen
 * request that come back. Each case is a row in one of two tables, the first mostly for key
 * presses and the second for UTF-8 text, and one parameterised test body runs them all. Small
 * helpers build the events and the expected results, so a new case needs only a new row.
 */
#include "frontends/window/key_decoding.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kelvanor {
namespace {

using Kind = WindowInputEvent::Kind;

WindowInputEvent KeyDown(SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE) {
  return {Kind::kKeyDown, keycode, modifiers, {}};
}

WindowInputEvent Text(std::string utf8) {
  return {Kind::kTextInput, 0, 0, std::move(utf8)};
}

// The bytes are code page 437 codes, not Unicode, as the expected values beyond ASCII show: u
// umlaut is 0x81 here, while its code point is 0xFC.
std::vector<Key> Characters(const std::vector<std::uint8_t>& bytes) {
  std::vector<Key> keys;
  for (std::uint8_t byte : bytes) keys.push_back(Key::Character(byte));
  return keys;
}

struct DecodingCase {
  const char* name;
  WindowInputEvent event;
  DecodedInput expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodingCase; it makes a failure name the case instead of printing the parameter's raw bytes.
void PrintTo(const DecodingCase& c, std::ostream* out) { *out << c.name; }

class KeyDecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(KeyDecodingTest, Decodes) {
  const DecodedInput decoded = DecodeWindowInput(GetParam().event);
  // Both fields are compared in every case, so Alt with Enter must not type an Enter as well as
  // toggling full screen.
  EXPECT_EQ(decoded.keys, GetParam().expected.keys);
  EXPECT_EQ(decoded.toggleFullscreen, GetParam().expected.toggleFullscreen);
}

DecodedInput Keys(std::vector<Key> keys) { return {std::move(keys), false}; }
DecodedInput Of(KeyKind kind) { return Keys({Key::Of(kind)}); }

// An expected {} means that no key comes out. The event kind counts before the keycode: OtherEvent
// carries SDLK_RETURN and still yields nothing. Num Lock decides what a keypad digit means, so
// SDLK_KP_4 alone is Left but gives no key with KMOD_NUM, while keypad Enter is Enter either way.
INSTANTIATE_TEST_SUITE_P(
    EditingKeys, KeyDecodingTest,
    ::testing::Values(
        DecodingCase{"Return", KeyDown(SDLK_RETURN), Of(KeyKind::kEnter)},
        DecodingCase{"KeypadEnter", KeyDown(SDLK_KP_ENTER),
                     Of(KeyKind::kEnter)},
        DecodingCase{"KeypadEnterWithNumLock", KeyDown(SDLK_KP_ENTER, KMOD_NUM),
                     Of(KeyKind::kEnter)},
        DecodingCase{"Backspace", KeyDown(SDLK_BACKSPACE),
                     Of(KeyKind::kBackspace)},
        DecodingCase{"Delete", KeyDown(SDLK_DELETE), Of(KeyKind::kDelete)},
        DecodingCase{"Left", KeyDown(SDLK_LEFT), Of(KeyKind::kLeft)},
        DecodingCase{"ShiftRight", KeyDown(SDLK_RIGHT, KMOD_LSHIFT),
                     Of(KeyKind::kRight)},
        DecodingCase{"Home", KeyDown(SDLK_HOME), Of(KeyKind::kHome)},
        DecodingCase{"End", KeyDown(SDLK_END), Of(KeyKind::kEnd)},
        DecodingCase{"Escape", KeyDown(SDLK_ESCAPE), Of(KeyKind::kEscape)},
        DecodingCase{"KeypadLeftWithoutNumLock", KeyDown(SDLK_KP_4),
                     Of(KeyKind::kLeft)},
        DecodingCase{"KeypadDeleteWithoutNumLock", KeyDown(SDLK_KP_PERIOD),
                     Of(KeyKind::kDelete)},
        DecodingCase{"KeypadHomeWithoutNumLock", KeyDown(SDLK_KP_7),
                     Of(KeyKind::kHome)},
        // With Num Lock the digit comes as text input instead.
        DecodingCase{
            "KeypadDigitWithNumLock", KeyDown(SDLK_KP_4, KMOD_NUM), {}},
        // Printable keys type through text input only, never twice.
        DecodingCase{"LetterKeyDown", KeyDown(SDLK_a), {}},
        DecodingCase{"DigitKeyDown", KeyDown(SDLK_1), {}},
        DecodingCase{"FunctionKey", KeyDown(SDLK_F1), {}},
        DecodingCase{"F2", KeyDown(SDLK_F2), Of(KeyKind::kF2)},
        DecodingCase{"F3", KeyDown(SDLK_F3), Of(KeyKind::kF3)},
        DecodingCase{"AltEnterTogglesFullScreen",
                     KeyDown(SDLK_RETURN, KMOD_LALT),
                     {{}, true}},
        DecodingCase{"AltKeypadEnterTogglesFullScreen",
                     KeyDown(SDLK_KP_ENTER, KMOD_RALT),
                     {{}, true}},
        DecodingCase{
            "Quit", {Kind::kQuit, 0, 0, {}}, Of(KeyKind::kCloseWindow)},
        DecodingCase{"OtherEvent", {Kind::kOther, SDLK_RETURN, 0, {}}, {}}));

// The bytes C3 A9 join as 0x03 << 6 | 0x29 = 0xE9, e acute, which is 0x82 in code page 437. In the
// malformed case C3 has no continuation byte after it, so it alone is dropped and the bracket
// still types. Some literals are split in two because a C++ hex escape takes in every hex digit
// that follows: \xB1 directly before 2 would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    TextInput, KeyDecodingTest,
    ::testing::Values(
        DecodingCase{"Digits", Text("12"), Keys(Characters({'1', '2'}))},
        DecodingCase{"Blank", Text(" "), Keys(Characters({' '}))},
        // A dead key and a letter, composed by the layout.
        DecodingCase{"ComposedEAcute", Text("\xC3\xA9"),
                     Keys(Characters({0x82}))},
        DecodingCase{"OhmSign", Text("\xCE\xA9"), Keys(Characters({234}))},
        DecodingCase{"MicroSign", Text("\xC2\xB5"), Keys(Characters({230}))},
        DecodingCase{"BoxDrawing", Text("\xE2\x95\x94"),
                     Keys(Characters({0xC9}))},
        DecodingCase{"OutsideCodePage437", Text("\xE2\x82\xAC"), {}},
        DecodingCase{"FourByteSequence", Text("\xF0\x9F\x98\x80"), {}},
        DecodingCase{"ControlCharacters", Text("\t\x7F"), {}},
        DecodingCase{"MalformedSequenceSkipped", Text("a\xC3(b"),
                     Keys(Characters({'a', '(', 'b'}))},
        DecodingCase{"TruncatedSequence", Text("1\xE2\x95"),
                     Keys(Characters({'1'}))},
        // Forbidden forms type nothing, not the character they seem to
        // spell, and cost no character after them.
        DecodingCase{"OverlongA", Text("\xC1\x81"), {}},
        DecodingCase{"OverlongThreeByteDigit",
                     Text("\xE0\x80\xB1"
                          "2"),
                     Keys(Characters({'2'}))},
        DecodingCase{"Surrogate", Text("\xED\xA0\x80"), {}},
        DecodingCase{"BeyondUnicode", Text("\xF4\x90\x80\x80"), {}},
        DecodingCase{"LeadBeforeDigits",
                     Text("\xE9"
                          "12"),
                     Keys(Characters({'1', '2'}))},
        DecodingCase{"InputMethodCommit", Text("M\xC3\xBC"),
                     Keys(Characters({'M', 0x81}))}));

}  // namespace
}  // namespace kelvanor
