/*
 * Checks the code page 437 table in both directions: a few known pairs first, then all 256 bytes
 * to Unicode and back.
 */
#include "charset/cp437.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

TEST(Cp437Test, MapsTheBoxCharactersAndTheOhmSign) {
  const std::pair<std::uint8_t, char32_t> known[] = {
      {205, U'\u2550'}, {186, U'\u2551'}, {201, U'\u2554'},
      {187, U'\u2557'}, {200, U'\u255A'}, {188, U'\u255D'},
      {234, U'\u03A9'}, {65, U'A'},       {32, U' '}};
  for (const auto& [byte, unicode] : known) {
    EXPECT_EQ(Cp437ToUnicode(byte), unicode) << int(byte);
    EXPECT_EQ(UnicodeToCp437(unicode), byte) << int(byte);
  }
}

TEST(Cp437Test, EveryByteRoundTrips) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(std::uint8_t(byte))), byte);
  }
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // the euro sign
}

}  // namespace
}  // namespace kelvanor
