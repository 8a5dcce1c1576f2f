/*
 * Pins down UTF-8 decoding and encoding one character at a time. Tables of byte strings go through
 * DecodeUtf8 and must give the exact status, character and length, with many boundary values among
 * them. AppendUtf8 is then checked by decoding its output over the whole Unicode range, so that
 * test relies on the decoder being right.
 */
#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvanor {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  Utf8Step expected;
};

Utf8Step Character(char32_t character, std::size_t length) {
  return {Utf8Status::kCharacter, character, length};
}
// A refused sequence has length 1 however many bytes it holds, so a caller that skips length bytes
// looks at the very next byte afresh.
constexpr Utf8Step kInvalid{Utf8Status::kInvalid, 0, 1};
// Length 0 means that nothing was consumed, so the same bytes can be tried again with more behind
// them.
constexpr Utf8Step kIncomplete{Utf8Status::kIncomplete, 0, 0};

TEST(DecodeUtf8, DecodesEachLengthOfShortestForm) {
  // The NUL case builds its string by count, since a plain literal would end at the zero byte and
  // give an empty string.
  const DecodeCase cases[] = {
      {"NUL", std::string(1, '\0'), Character(0, 1)},
      {"A", "A", Character(U'A', 1)},
      {"last of one byte", "\x7F", Character(0x7F, 1)},
      {"first of two bytes", "\xC2\x80", Character(0x80, 2)},
      {"e acute", "\xC3\xA9", Character(U'\u00E9', 2)},
      {"last of two bytes", "\xDF\xBF", Character(0x7FF, 2)},
      {"first of three bytes", "\xE0\xA0\x80", Character(0x800, 3)},
      {"ohm sign", "\xCE\xA9", Character(U'\u03A9', 2)},
      {"box line", "\xE2\x95\x90", Character(U'\u2550', 3)},
      {"last before surrogates", "\xED\x9F\xBF", Character(0xD7FF, 3)},
      {"first after surrogates", "\xEE\x80\x80", Character(0xE000, 3)},
      {"last of three bytes", "\xEF\xBF\xBF", Character(0xFFFF, 3)},
      {"first of four bytes", "\xF0\x90\x80\x80", Character(0x10000, 4)},
      {"last character", "\xF4\x8F\xBF\xBF", Character(0x10FFFF, 4)},
      {"only the first character", "\xC3\xA9z", Character(U'\u00E9', 2)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
  }
}

TEST(DecodeUtf8, RefusesOverlongFormsSurrogatesAndValuesBeyondUnicode) {
  // C1 81 carries the bits of 0x41, 'A', which fits in one byte, so the two-byte form is refused.
  // The literal after E9 is split because \x takes all the hex digits that follow and would
  // swallow the 1.
  const DecodeCase cases[] = {
      {"overlong A", "\xC1\x81", kInvalid},
      {"overlong NUL", "\xC0\x80", kInvalid},
      {"overlong three-byte NUL", "\xE0\x80\x80", kInvalid},
      {"overlong U+07FF", "\xE0\x9F\xBF", kInvalid},
      {"overlong four-byte NUL", "\xF0\x80\x80\x80", kInvalid},
      {"overlong U+FFFF", "\xF0\x8F\xBF\xBF", kInvalid},
      {"first surrogate", "\xED\xA0\x80", kInvalid},
      {"last surrogate", "\xED\xBF\xBF", kInvalid},
      {"U+110000", "\xF4\x90\x80\x80", kInvalid},
      {"lead F5", "\xF5\x80\x80\x80", kInvalid},
      {"lead F8", "\xF8\x88\x80\x80\x80", kInvalid},
      {"FF", "\xFF", kInvalid},
      {"lone continuation", "\x80", kInvalid},
      {"lead then a letter",
       "\xE9"
       "1",
       kInvalid},
      {"two-byte lead then a lead", "\xC3\xC3\xA9", kInvalid},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
  }
}

TEST(DecodeUtf8, WaitsForTheRestOfACharacterCutOffByTheEnd) {
  // Each of these is a good beginning that runs out, unlike E9 followed by '1' above, which no
  // further byte could mend.
  const DecodeCase cases[] = {
      {"nothing", "", kIncomplete},
      {"two-byte lead", "\xC3", kIncomplete},
      {"three-byte lead", "\xE9", kIncomplete},
      {"three bytes less one", "\xE2\x95", kIncomplete},
      {"four bytes less one", "\xF0\x9F\x98", kIncomplete},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
  }
}

TEST(AppendUtf8, EncodesEveryCharacterSoThatItDecodesBack) {
  for (char32_t character = 0; character <= 0x10FFFF; ++character) {
    std::string out;
    const bool encoded = AppendUtf8(character, out);
    if (character >= 0xD800 && character <= 0xDFFF) {
      ASSERT_FALSE(encoded)
          << std::hex << static_cast<std::uint32_t>(character);
      continue;
    }
    ASSERT_TRUE(encoded) << std::hex << static_cast<std::uint32_t>(character);
    // Expecting out.size() as the length shows that the decoder consumes all that was appended.
    ASSERT_EQ(DecodeUtf8(out), Character(character, out.size()))
        << std::hex << static_cast<std::uint32_t>(character);
  }
}

TEST(AppendUtf8, RefusesSurrogatesAndValuesBeyondUnicodeLeavingTheText) {
  for (char32_t value : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
    // Starting from a text that is not empty exposes a partial write or a cleared string.
    std::string out = "kept";
    EXPECT_FALSE(AppendUtf8(value, out))
        << std::hex << static_cast<std::uint32_t>(value);
    EXPECT_EQ(out, "kept");
  }
}

TEST(Utf8Of, GivesTheReplacementCharacterForAValueThatIsNoCharacter) {
  EXPECT_EQ(Utf8Of(U'\u2554'), "\xE2\x95\x94");
  EXPECT_EQ(Utf8Of(0xD800), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kelvanor
