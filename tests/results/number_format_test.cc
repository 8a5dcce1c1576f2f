#include "results/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kelvanor {
namespace {

struct FormatCase {
  float value;
  std::string text;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text)
        << "value " << static_cast<double>(c.value);
  }
}

TEST(FormatNumber, WritesSignPositionAndFixedForm) {
  ExpectFormats({
      {0, " 0"},
      {-0.0f, " 0"},
      {-2.5f, "-2.5"},
      {470, " 470"},
      {4.7f, " 4.7"},
      {999.999f, " 999.999"},
      {1, " 1"},
      {0.5f, " .5"},
      {0.01f, " .01"},
      {0.015f, " .015"},
      {36, " 36"},
      {9999999, " 9999999"},
      {0.0000001f, " .0000001"},
      {0.1234567f, " .1234567"},
      {-0.1234567f, "-.1234567"},
      {1234567.8f, " 1234568"},
  });
}

TEST(FormatNumber, SwitchesToExponentFormBeyondSevenDigitPositions) {
  ExpectFormats({
      {22100000, " 2.21E+07"},
      {10000000, " 1E+07"},
      {12345670, " 1.234567E+07"},
      {16777215, " 1.677722E+07"},
      {0.00000015f, " 1.5E-07"},
      {0.01234567f, " 1.234567E-02"},
      {-0.00000015f, "-1.5E-07"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  });
}

// The seventh digit is decided on the float's exact decimal value, where a
// value that only prints as a tie when rounded first would go the wrong way.
TEST(FormatNumber, DecidesSeventhDigitOnExactValue) {
  ExpectFormats({
      // Exactly 1234566.5 and 1234567.5: halves go up, not to even.
      {1234566.5f, " 1234567"},
      {1234567.5f, " 1234568"},
      // Exactly 465.734649658203125: rounded to nine digits first it would
      // read 465.734650 and wrongly raise the seventh digit.
      {465.734649658203125f, " 465.7346"},
      {1.48855149745941162109375f, " 1.488551"},
      // Exactly 0.999999940395355224609375: the eighth digit is 4.
      {0.99999994f, " .9999999"},
      {680.00006103515625f, " 680.0001"},
  });
}

// A carry out of the first digit gives the single digit 1 one power up.
TEST(FormatNumber, CarriesOutOfTheFirstDigit) {
  ExpectFormats({
      // 0.01f is exactly 0.00999999977648258209228515625.
      {0.01f, " .01"},
      // 1e-6f is exactly 9.999999974752427078783512115478515625e-7.
      {0.000001f, " .000001"},
      // 1e-8f is exactly 9.99999993922529029077850282192230224609375e-9.
      {0.00000001f, " 1E-08"},
      {99999997952.0f, " 1E+11"},
  });
}

TEST(FormatNumber, NamesValuesThatAreNotNumbers) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity()), " Inf");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity()), "-Inf");
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::quiet_NaN()), " NaN");
}

}  // namespace
}  // namespace kelvanor
