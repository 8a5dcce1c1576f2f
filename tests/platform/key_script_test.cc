#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

TEST(KeyScriptTest, TypesCharactersAndNamedKeys) {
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

}  // namespace
}  // namespace kelvanor
