/*
 * Checks how a resistance, capacitance or frequency is scaled to a number with a unit and then
 * written as the text of a results row. The tables hold values around the unit boundaries, and
 * ExpectRowTexts sends them through ScaleForDisplay and ValueRowText to compare the UTF-8 text.
 * The last two tests take that path apart: one compares the DisplayValue exactly, the other the
 * code page 437 bytes.
 */
#include "results/value_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "console/text_console.h"
#include "dialogue.h"
#include "frontends/headless/screen_dump.h"
#include "graphics/painter.h"

namespace kelvanor {
namespace {

struct ScaleCase {
  ValueKind kind;
  float value;
  std::string rowText;  // UTF-8, from column 12
};

std::string Utf8RowText(const DisplayValue& value) {
  std::string text;
  for (char c : ValueRowText(value)) {
    text += Utf8Of(Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return text;
}

void ExpectRowTexts(const std::vector<ScaleCase>& cases) {
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(Utf8RowText(ScaleForDisplay(c.kind, c.value)), c.rowText)
        << "value " << static_cast<double>(c.value);
  }
}

}  // namespace

// Stands between the two unnamed namespaces because DisplayValue belongs to kelvanor itself, and
// argument-dependent lookup from there does not reach into an unnamed namespace.
void PrintTo(const DisplayValue& value, std::ostream* out) {
  *out << '{' << static_cast<double>(value.shownNumber) << ", \""
       << value.unitText << "\", " << (value.ohmSign ? "ohm" : "no ohm") << '}';
}

namespace {

constexpr ValueKind kOhms = ValueKind::kResistance;
constexpr ValueKind kFarads = ValueKind::kCapacitance;
constexpr ValueKind kHertz = ValueKind::kFrequency;

// Kilohms begin at 999, not 1000, and megohms just above 999999. From 22100000 on the value is in
// plain ohms again, which puts the number in exponent form.
TEST(ScaleForDisplay, ResistanceRowsAndTheirBoundaries) {
  ExpectRowTexts({
      {kOhms, 470, " 470 Ω"},
      {kOhms, 998, " 998 Ω"},
      {kOhms, std::nextafter(999.0f, 0.0f), " 998.9999 Ω"},
      {kOhms, 999, " .9990001 KΩ"},
      {kOhms, 4700, " 4.7 KΩ"},
      {kOhms, 680000, " 680.0001 KΩ"},
      {kOhms, 999999, " 999.999 KΩ"},
      {kOhms, std::nextafter(999999.0f, 1e9f), " .999999 MΩ"},
      {kOhms, 1000000, " 1 MΩ"},
      {kOhms, 3300000, " 3.3 MΩ"},
      {kOhms, std::nextafter(22100000.0f, 0.0f), " 22.1 MΩ"},
      {kOhms, 22100000, " 2.21E+07 Ω"},
      {kOhms, 100000000, " 1E+08 Ω"},
  });
}

// Both upper limits belong to the smaller unit: 9.1e-9 is still picofarads and 0.01 still
// microfarads, and the next float above each changes the unit.
TEST(ScaleForDisplay, CapacitanceRowsAndTheirBoundaries) {
  ExpectRowTexts({
      {kFarads, 1e-12f, " 1 pf"},
      {kFarads, 10e-12f, " 10 pf"},
      {kFarads, 4.7e-10f, " 470 pf"},
      {kFarads, 9.1e-9f, " 9100 pf"},
      {kFarads, std::nextafter(9.1e-9f, 1.0f), " .0091 uf"},
      {kFarads, 10e-9f, " .01 uf"},
      {kFarads, 5.6e-8f, " .056 uf"},
      {kFarads, 8.2e-7f, " .8200001 uf"},
      {kFarads, 0.01f, " 10000 uf"},
      {kFarads, std::nextafter(0.01f, 1.0f), " .01 farads"},
      {kFarads, 0.015f, " .015 farads"},
      {kFarads, 1, " 1 farads"},
  });
}

// Here the limits belong to the larger unit: exactly 1000 is already 1 KHz, and the float just
// below it stays in hertz.
TEST(ScaleForDisplay, FrequencyRowsAndTheirBoundaries) {
  ExpectRowTexts({
      {kHertz, 0.5f, " .5 Hz"},
      {kHertz, 60, " 60 Hz"},
      {kHertz, 999.9f, " 999.9 Hz"},
      {kHertz, std::nextafter(1000.0f, 0.0f), " 999.9999 Hz"},
      {kHertz, 1000, " 1 KHz"},
      {kHertz, 1500, " 1.5 KHz"},
      {kHertz, 750000, " 750.0001 KHz"},
      {kHertz, 999999, " 999.999 KHz"},
      {kHertz, 1000000, " 1 MHz"},
      {kHertz, 2500000, " 2.5 MHz"},
      {kHertz, 36000000, " 36 MHz"},
  });
}

// The shown number is the exact product with the single-precision factor,
// rounded once: 999 × 0.0010000000474974513 is 0.99900004744..., whose
// nearest float lies above the float nearest 0.999.
TEST(ScaleForDisplay, RoundsTheExactProductOnceToSinglePrecision) {
  EXPECT_EQ(ScaleForDisplay(kOhms, 999),
            (DisplayValue{0.99900007247924805f, "K", true}));
  // The exact product is about 680.0000323. Floats near 680 are about 0.000061 apart, so it lies
  // just past the midpoint and rounds up.
  EXPECT_EQ(ScaleForDisplay(kOhms, 680000),
            (DisplayValue{680.00006103515625f, "K", true}));
  EXPECT_EQ(ScaleForDisplay(kFarads, 4.7e-10f),
            (DisplayValue{469.9999694824219f, "pf", false}));
  EXPECT_EQ(ScaleForDisplay(kHertz, 36000000),
            (DisplayValue{36.0f, "MHz", false}));
}

// The sign position, the number, a blank, the unit and the ohm sign of code
// page 437.
TEST(ValueRowTextTest, JoinsNumberUnitAndOhmSign) {
  // Without a prefix letter the ohm sign follows the blank directly; with one it follows the K.
  EXPECT_EQ(ValueRowText(ScaleForDisplay(kOhms, 22100000)), " 2.21E+07 \xEA");
  EXPECT_EQ(ValueRowText(ScaleForDisplay(kOhms, 1800)), " 1.8 K\xEA");
  EXPECT_EQ(ValueRowText(ScaleForDisplay(kFarads, 8.2e-8f)), " .082 uf");
  EXPECT_EQ(ValueRowText(ScaleForDisplay(kHertz, 1000)), " 1 KHz");
}

}  // namespace
}  // namespace kelvanor
