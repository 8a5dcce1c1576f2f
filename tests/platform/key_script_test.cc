/*
 * Checks the key script notation in both directions: ParseKeyScript turns a text into keys, or
 * into nothing if it is malformed, and KeyScriptText writes keys back as text.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kelvanor {
namespace {

TEST(KeyScriptTest, TypesCharactersAndNamedKeys) {
  // "{{" types one brace, so "a{{{Backspace}" is a, a brace and Backspace. "\r\n" gives one Enter,
  // as "\n" does.
  const auto keys = ParseKeyScript("1\n{Esc}a{{{Backspace}{Enter}\r\n");
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(*keys, (std::vector<Key>{
                       Key::Character('1'), Key::Of(KeyKind::kEnter),
                       Key::Of(KeyKind::kEscape), Key::Character('a'),
                       Key::Character('{'), Key::Of(KeyKind::kBackspace),
                       Key::Of(KeyKind::kEnter), Key::Of(KeyKind::kEnter)}));
}

TEST(KeyScriptTest, RefusesUnknownOrUnclosedKeyNames) {
  EXPECT_FALSE(ParseKeyScript("{Bogus}").has_value());
  EXPECT_FALSE(ParseKeyScript("{Enter").has_value());
}

// Written back on one line, the keys read back as the same keys.
TEST(KeyScriptTest, WritesKeysBackInItsNotation) {
  // The text differs from the script only where a line end becomes {Enter}. A lone "}" is an
  // ordinary character.
  for (const auto& [script, text] :
       std::vector<std::pair<const char*, const char*>>{
           {"", ""},
           {"1000\n", "1000{Enter}"},
           {"{{{Esc}}{Home}{End}{Left}{Right}",
            "{{{Esc}}{Home}{End}{Left}{Right}"},
           {"a b{Backspace}{Delete}\r\n", "a b{Backspace}{Delete}{Enter}"},
           {"{F2}x", "{F2}x"},
           {"\xC3\xA9", "\xC3\xA9"},
       }) {
    const auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value()) << script;
    EXPECT_EQ(KeyScriptText(*keys), text) << script;
    // Compares the optionals, so a text that fails to parse also fails here.
    EXPECT_EQ(ParseKeyScript(KeyScriptText(*keys)), keys) << script;
  }
}

TEST(KeyScriptTest, LeavesOutKeysNoScriptCanType) {
  // Only the character has a notation; the other three keys vanish without a fault.
  const std::vector<Key> keys = {Key::Character('1'),
                                 Key::Of(KeyKind::kEndOfInput), Key::Stop(15),
                                 Key::Of(KeyKind::kCloseWindow)};
  EXPECT_EQ(KeyScriptText(keys), "1");
}

}  // namespace
}  // namespace kelvanor
