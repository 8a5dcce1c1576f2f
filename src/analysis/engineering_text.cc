/*
 * Formats numbers with std::to_chars and then rearranges the digits as text, so no further
 * rounding creeps in. Engineering and exponent forms share one path: the value's size is split
 * into digits and a power of ten, and the decimal point is put back where the chosen power of 1000
 * needs it. The unit writers look up a name by that power, which must first be held within their
 * table. Plain shortest and fixed texts bypass this path.
 */
#include "analysis/engineering_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <system_error>

namespace kelvanor {

std::string ShortestText(double value) {
  // Room to spare: the longest shortest form of a double takes 24 characters, such as
  // -2.2250738585072014e-308.
  std::array<char, 32> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}

std::string FixedText(double value, int decimals) {
  // The largest double has 309 digits before the point; with a sign and the point that leaves room
  // for 89 decimals. A text that does not fit comes back empty.
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}

namespace {

// The digits of a value in scientific form and the power of ten of the
// first one: 4.12e+05 is {"412", 5}.
struct ScientificDigits {
  std::string digits;
  int exponent = 0;
};

ScientificDigits Scientific(double value, int significantDigits) {
  std::array<char, 64> buffer{};
  char* first = buffer.data();
  char* last = buffer.data() + buffer.size();
  std::to_chars_result result;
  const auto asFloat = static_cast<float>(value);
  // The precision of to_chars counts digits after the point, hence one less than the significant
  // digits: 411900 to 3 becomes 4.12e+05.
  if (significantDigits > 0) {
    result = std::to_chars(first, last, value, std::chars_format::scientific,
                           significantDigits - 1);
  } else if (static_cast<double>(asFloat) == value) {
    result = std::to_chars(first, last, asFloat, std::chars_format::scientific);
  } else {
    result = std::to_chars(first, last, value, std::chars_format::scientific);
  }
  // The exponent is read from the rounded text because rounding can carry: 999.9 to 3 digits is
  // 1.00e+03, with exponent 3, not 2.
  const std::string_view text(first, result.ptr - first);
  const auto e = text.find('e');
  ScientificDigits out;
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') out.digits.push_back(c);
  }
  const std::string_view exponent = text.substr(e + 1);
  // from_chars accepts a minus but not a plus, so a plus is stepped over.
  const char* start = exponent.data() + (exponent.front() == '+' ? 1 : 0);
  std::from_chars(start, exponent.data() + exponent.size(), out.exponent);
  return out;
}

// `digits` with the point after the first `integerDigits` of them.
std::string PlacePoint(const std::string& digits, int integerDigits) {
  // For the digits 412, a count of 1 gives 4.12, 5 gives 41200 and -1 gives 0.0412.
  std::string text;
  if (integerDigits <= 0) {
    text = "0." + std::string(-integerDigits, '0') + digits;
  } else if (integerDigits >= static_cast<int>(digits.size())) {
    text = digits + std::string(integerDigits - digits.size(), '0');
  } else {
    text = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
  }
  // Zeros are dropped only behind a point, as those of 100 carry its size. The search stops at the
  // point at the latest, so 1.00 becomes "1." and then 1.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// Plain division rounds towards zero, which would put 1.23e-4 at power -1 as 0.123. Rounding down
// gives -2 for -4, hence 123 x 1000^-2.
int FloorDivideBy3(int n) { return n >= 0 ? n / 3 : -((-n + 2) / 3); }

}  // namespace

EngineeringForm ToEngineering(double value, int significantDigits,
                              int minThousands, int maxThousands) {
  const ScientificDigits scientific =
      Scientific(std::fabs(value), significantDigits);
  const int thousands = std::clamp(FloorDivideBy3(scientific.exponent),
                                   minThousands, maxThousands);
  // One to three digits unless the clamp took hold: 4.12e5 has exponent 5 and power 1, so 3 digits
  // and 412; held at power 0 it has 6 and reads 412000.
  const int integerDigits = scientific.exponent - 3 * thousands + 1;
  std::string mantissa = PlacePoint(scientific.digits, integerDigits);
  // The digits were taken from the absolute value, so the sign is restored here; negative zero
  // loses its sign.
  if (value < 0) mantissa.insert(0, "-");
  return {mantissa, thousands};
}

std::string ExponentText(double value, int significantDigits) {
  const ScientificDigits scientific =
      Scientific(std::fabs(value), significantDigits);
  return (value < 0 ? "-" : "") + PlacePoint(scientific.digits, 1) +
         (scientific.exponent < 0 ? "e-" : "e+") +
         std::to_string(std::abs(scientific.exponent));
}

std::string FrequencyText(double hertz, int significantDigits) {
  if (!(hertz > 0) || !std::isfinite(hertz)) return "-";
  static constexpr std::array<std::string_view, 5> kUnits = {"mHz", "Hz", "KHz",
                                                             "MHz", "GHz"};
  constexpr int kFirstThousands = -1;
  constexpr int kLastThousands = static_cast<int>(kUnits.size()) - 2;
  // One power of 1000 past the units still reads well ("2000 GHz",
  // "0.01 mHz"); further out the digits would run on, so the exponent is
  // written instead ("1e+300 Hz" for 1e300, not 292 digits).
  const int thousands =
      ToEngineering(hertz, significantDigits, INT_MIN / 3, INT_MAX / 3)
          .thousands;
  // 2e12 Hz has power 4, one past GHz, and goes on to be written as 2000 GHz; 2e15 Hz has power 5
  // and becomes 2e+15 Hz.
  if (thousands > kLastThousands + 1 || thousands < kFirstThousands - 1) {
    return ExponentText(hertz, significantDigits) + " Hz";
  }
  // The second call clamps to the table, which keeps the index below within kUnits.
  const EngineeringForm form =
      ToEngineering(hertz, significantDigits, kFirstThousands, kLastThousands);
  return form.mantissa + " " +
         std::string(kUnits[form.thousands - kFirstThousands]);
}

std::string EngineeringText(double value, int significantDigits,
                            std::string_view unit) {
  if (!std::isfinite(value)) return "-";
  if (value == 0) return "0 " + std::string(unit);
  static constexpr std::array<std::string_view, 9> kPrefixes = {
      "f", "p", "n", "u", "m", "", "k", "M", "G"};
  // The power of the first prefix, so power 0 lands on the empty one at index 5. Values beyond the
  // table keep its end prefix, with no exponent form: 5e12 reads as 5000 G.
  constexpr int kFirstThousands = -5;
  const EngineeringForm form =
      ToEngineering(value, significantDigits, kFirstThousands,
                    kFirstThousands + static_cast<int>(kPrefixes.size()) - 1);
  return form.mantissa + " " +
         std::string(kPrefixes[form.thousands - kFirstThousands]) +
         std::string(unit);
}

}  // namespace kelvanor
