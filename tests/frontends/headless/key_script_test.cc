/*
 * Checks the notation in which key presses are scripted for a run without a window. ParseKeyScript
 * turns a whole text into keys, KeyScript hands the same keys out one at a time, and KeyScriptText
 * writes keys back as text. ReadKeyScriptFile comes before them: it returns the raw text of a file
 * up to a cap, or a fault with the message and exit status to end with.
 */
#include "frontends/headless/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <variant>
#include <vector>

#include "console/program_end.h"
#include "frontends/headless/key_script_file.h"
#include "scratch_path.h"

namespace kelvanor {
namespace {

namespace fs = std::filesystem;

TEST(KeyScriptTest, TypesCharactersAndNamedKeys) {
  // A doubled brace is one typed brace, so "{{{Backspace}" is the character { and then Backspace.
  // The closing "\r\n" gives a single Enter.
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
  // Refused whole, however far into the script the bad name stands.
  EXPECT_FALSE(KeyScript::Of(std::string(100000, '7') + "{Ent").has_value());
}

TEST(KeyScriptTest, ReadsKeysOneByOneUntilTheEnd) {
  // A carriage return is no key, so the first key is 7 and nothing follows Left. Asking again
  // after the end gives nullopt again.
  auto script = KeyScript::Of("\r7{Left}\r");
  ASSERT_TRUE(script.has_value());
  EXPECT_EQ(script->Next(), Key::Character('7'));
  EXPECT_EQ(script->Next(), Key::Of(KeyKind::kLeft));
  EXPECT_EQ(script->Next(), std::nullopt);
  EXPECT_EQ(script->Next(), std::nullopt);
}

// Gives each test an empty directory, first clearing what an interrupted run may have left under
// the same name.
class KeyScriptFileTest : public ::testing::Test {
 protected:
  KeyScriptFileTest() : directory(testing::ScratchPath("kelvanor-keys-")) {
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~KeyScriptFileTest() override { fs::remove_all(directory); }

  std::string WriteFile(const std::string& name, std::size_t bytes) const {
    const fs::path path = directory / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << std::string(bytes, '7');
    return path.string();
  }

  fs::path directory;
};

TEST_F(KeyScriptFileTest, ReadsAFileUpToTheCap) {
  constexpr std::size_t kCap = 1000;
  // A file of exactly the cap is still accepted.
  for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, kCap}) {
    const auto text = ReadKeyScriptFile(WriteFile("keys", bytes), kCap);
    ASSERT_TRUE(std::holds_alternative<std::string>(text)) << bytes;
    EXPECT_EQ(std::get<std::string>(text), std::string(bytes, '7'));
  }
}

// What cannot be a key script: the message and the usage status.
TEST_F(KeyScriptFileTest, RefusesWhatCannotBeAScript) {
  const std::string large = WriteFile("large", 2 * 1024 * 1024 + 1);
  const std::string missing = (directory / "missing").string();
  const std::string folder = directory.string();
  // /dev/zero never ends, so the reader has to stop by the bytes it has read and cannot wait for
  // the end of the file.
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {large, "kelvanor: the key script " + large + " is larger than 2 MiB"},
      {"/dev/zero", "kelvanor: the key script /dev/zero is larger than 2 MiB"},
      {missing, "kelvanor: cannot read key script " + missing +
                    ": No such file or directory"},
      {folder,
       "kelvanor: cannot read key script " + folder + ": Is a directory"},
  };
  for (const auto& fault : cases) {
    const auto text = ReadKeyScriptFile(fault.path, 2 * 1024 * 1024);
    const auto* error = std::get_if<FrontEndFault>(&text);
    ASSERT_NE(error, nullptr) << fault.path;
    EXPECT_EQ(error->message, fault.message);
    EXPECT_EQ(error->exitStatus, kExitUsage);
  }
}

// Written back on one line, the keys read back as the same keys.
TEST(KeyScriptTest, WritesKeysBackInItsNotation) {
  // Text and script differ only where a line end becomes {Enter}. A lone closing brace needs no
  // doubling: "{{{Esc}}" is {, Esc and }.
  for (const auto& [script, text] :
       std::vector<std::pair<const char*, const char*>>{
           {"", ""},
           {"1000\n", "1000{Enter}"},
           {"{{{Esc}}{Home}{End}{Left}{Right}",
            "{{{Esc}}{Home}{End}{Left}{Right}"},
           {"a b{Backspace}{Delete}\r\n", "a b{Backspace}{Delete}{Enter}"},
           {"{F2}x", "{F2}x"},
           {"{F3}{F2}", "{F3}{F2}"},
           {"\xC3\xA9", "\xC3\xA9"},
       }) {
    const auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys.has_value()) << script;
    EXPECT_EQ(KeyScriptText(*keys), text) << script;
    EXPECT_EQ(ParseKeyScript(KeyScriptText(*keys)), keys) << script;
  }
}

// End of input, a stop and a closed window have no place in the notation and are dropped without a
// mark.
TEST(KeyScriptTest, LeavesOutKeysNoScriptCanType) {
  const std::vector<Key> keys = {Key::Character('1'),
                                 Key::Of(KeyKind::kEndOfInput), Key::Stop(15),
                                 Key::Of(KeyKind::kCloseWindow)};
  EXPECT_EQ(KeyScriptText(keys), "1");
}

}  // namespace
}  // namespace kelvanor
