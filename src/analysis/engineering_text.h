#pragma once

#include <string>
#include <string_view>

namespace kelvanor {

// Number texts that read the same in every locale.

// The shortest text that reads back to the same double ("1750", "8.2e-08").
std::string ShortestText(double value);

// `decimals` places after the point, always shown ("0.62", "-6.2").
std::string FixedText(double value, int decimals);

// A finite nonzero value split into a number and a power of 1000:
// value = mantissa x 1000^thousands, the mantissa with 1 to 3 digits before
// the point unless `thousands` had to be held within [minThousands,
// maxThousands], and without trailing zeros after the point.
// `significantDigits` 0 keeps every digit of the shortest text of the value,
// or of the float when the value is exactly a float (so 8.2e-08f gives "82"
// and -3, not the double's 81.9999981); otherwise the value is rounded to
// that many significant digits.
struct EngineeringForm {
  std::string mantissa;
  int thousands = 0;
};
EngineeringForm ToEngineering(double value, int significantDigits,
                              int minThousands, int maxThousands);

// `value` in scientific form, rounded to `significantDigits` (0: every digit
// of its shortest text), without trailing zeros: "1e+300", "1.23e-07" is
// "1.23e-7". For values too large or too small for a unit's multipliers.
std::string ExponentText(double value, int significantDigits);

// A frequency as the panels spell their units, rounded to
// `significantDigits`: "10 mHz", "1.5 KHz", "412 KHz", "3.6 GHz". Not a
// positive finite frequency: "-".
std::string FrequencyText(double hertz, int significantDigits);

// `value` with an SI prefix from f to G before `unit`, rounded to
// `significantDigits`: "2.5 ms", "12.3 nV", "-40 us"; 0 is "0 " + unit.
// Not a finite value: "-".
std::string EngineeringText(double value, int significantDigits,
                            std::string_view unit);

}  // namespace kelvanor
