/*
 * Checks that a value is written to three significant digits with an SI prefix, or as a lone dash
 * when it is not a positive finite number.
 */
#include "fit/sold_value_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvanor {
namespace {

struct SoldCase {
  double value;
  const char* unit;
  const char* text;
};

TEST(SoldValueText, AsPartsAreSold) {
  // 999.96 rounds to 1000, which has to carry on into the next prefix.
  const SoldCase cases[] = {
      {120e-9, "F", "120 nF"},
      {1800, "Ω", "1.8 kΩ"},
      {4.7e-12, "F", "4.7 pF"},
      {1000, "Hz", "1 kHz"},
      {999.96, "Hz", "1 kHz"},
      {2.2e-6, "F", "2.2 µF"},
      {1e6, "Ω", "1 MΩ"},
      {0.5, "Hz", "500 mHz"},
      {36e6, "Hz", "36 MHz"},
      {1, "F", "1 F"},
      {97.6, "Ω", "97.6 Ω"},
      {1.2345e-13, "F", "0.123 pF"},
      {0, "F", "-"},
      {-1, "Ω", "-"},
      {INFINITY, "Hz", "-"},
      {NAN, "Hz", "-"},
  };
  for (const SoldCase& c : cases) {
    EXPECT_EQ(SoldValueText(c.value, c.unit), c.text) << c.value;
  }
}

}  // namespace
}  // namespace kelvanor
