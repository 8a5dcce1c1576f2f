/*
 * Pins down how numbers become display text: rounding to a digit count, choice of prefix, fallback
 * to an exponent, and the dash for values that have no text. Two tables drive the frequency and
 * general unit forms, and single checks cover the mantissa and the fixed and shortest forms
 * beneath them.
 */
#include "analysis/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvanor {
namespace {

TEST(EngineeringTextTest, FrequencyTexts) {
  struct Case {
    double hertz;
    int digits;
    const char* text;
  };
  // The prefix has to follow the rounding: 999.7 at three digits is 1000, hence 1 KHz and not 1000
  // Hz. Digits of 0 ask for the shortest text.
  const Case cases[] = {
      {1000, 3, "1 KHz"},
      {1500, 3, "1.5 KHz"},
      {412345, 3, "412 KHz"},
      {999.7, 3, "1 KHz"},
      {0.01, 3, "10 mHz"},
      {3.6e9, 3, "3.6 GHz"},
      {36e6, 3, "36 MHz"},
      {1.0009745e3, 4, "1.001 KHz"},
      {2e12, 3, "2000 GHz"},
      {1e-5, 2, "0.01 mHz"},
      // Beyond one power of 1000 past the units: the exponent.
      {1e300, 3, "1e+300 Hz"},
      {4.7e15, 0, "4.7e+15 Hz"},
      {1.23456e-7, 3, "1.23e-7 Hz"},
      {5e-324, 0, "5e-324 Hz"},
      {0, 3, "-"},
      {-5, 3, "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrequencyText(c.hertz, c.digits), c.text) << c.hertz;
  }
}

TEST(EngineeringTextTest, TextsWithAnSiPrefix) {
  struct Case {
    double value;
    int digits;
    const char* unit;
    const char* text;
  };
  // Unlike a frequency, zero and negative values have a text here; only the infinite one gives a
  // dash.
  const Case cases[] = {
      {2.5e-3, 3, "s", "2.5 ms"},  {1.23456e-8, 3, "V", "12.3 nV"},
      {-4e-5, 3, "s", "-40 us"},   {0.9996, 3, "s", "1 s"},
      {4.7e9, 2, "Hz", "4.7 GHz"}, {3e-15, 3, "V", "3 fV"},
      {0, 3, "s", "0 s"},          {HUGE_VAL, 3, "s", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EngineeringText(c.value, c.digits, c.unit), c.text) << c.value;
  }
}

TEST(EngineeringTextTest, ShortestDigitsOfAFloatNotOfItsDouble) {
  // The float widened to double is no longer 8.2e-08, so its digits must be found as a float: 82 x
  // 1000^-3.
  const EngineeringForm form = ToEngineering(8.2e-8f, 0, -5, 4);
  EXPECT_EQ(form.mantissa, "82");
  EXPECT_EQ(form.thousands, -3);
  EXPECT_EQ(ToEngineering(1750, 0, -5, 4).mantissa, "1.75");
  EXPECT_EQ(ToEngineering(0.1, 0, -5, 4).mantissa, "100");
  EXPECT_EQ(ToEngineering(-2.5e6, 0, -5, 4).mantissa, "-2.5");
}

TEST(EngineeringTextTest, FixedAndShortestTexts) {
  EXPECT_EQ(FixedText(0.6190, 2), "0.62");
  // 6.25 is exact in binary, so this is a true tie and goes to the even digit.
  EXPECT_EQ(FixedText(-6.25, 1), "-6.2");
  EXPECT_EQ(ShortestText(1750), "1750");
  EXPECT_EQ(ShortestText(8.2e-08), "8.2e-08");
}

}  // namespace
}  // namespace kelvanor
