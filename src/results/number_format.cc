#include "results/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace kelvanor {
namespace {

constexpr int kShownDigits = 7;
constexpr int kLongestFixedForm = 7;
// Enough digits after the first to hold the whole decimal expansion of any
// float (at most 112 significant digits), so nothing is rounded before the
// seventh-digit decision.
constexpr int kExactPrecision = 120;

// A value as digits × 10^exponent, with no trailing zero unless it is "0".
struct SignificantDigits {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion of `magnitude` in scientific form, "d.ddd...",
// and its power of ten.
struct ExactScientific {
  std::string digits;
  int powerOfTen = 0;
};

ExactScientific ExactDigitsOf(float magnitude) {
  std::array<char, kExactPrecision + 16> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                    static_cast<double>(magnitude),
                    std::chars_format::scientific, kExactPrecision);
  const std::string_view text(buffer.data(), result.ptr - buffer.data());
  const std::size_t exponentAt = text.find('e');
  ExactScientific exact;
  exact.digits =
      std::string(1, text[0]) + std::string(text.substr(2, exponentAt - 2));
  const char* exponentText = text.data() + exponentAt + 1;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, text.data() + text.size(), exact.powerOfTen);
  return exact;
}

// Cuts the exact digits to seven, raising the seventh when the eighth is 5
// or more; a carry out of the first digit leaves 1000000 one power higher.
SignificantDigits SevenSignificantDigits(float magnitude) {
  if (magnitude == 0) return {"0", 0};
  const ExactScientific exact = ExactDigitsOf(magnitude);
  SignificantDigits cut{exact.digits.substr(0, kShownDigits),
                        exact.powerOfTen - (kShownDigits - 1)};
  if (exact.digits[kShownDigits] >= '5') {
    int i = kShownDigits - 1;
    for (; i >= 0 && cut.digits[i] == '9'; --i) cut.digits[i] = '0';
    if (i >= 0) {
      ++cut.digits[i];
    } else {
      cut.digits.front() = '1';
      ++cut.exponent;
    }
  }
  while (cut.digits.size() > 1 && cut.digits.back() == '0') {
    cut.digits.pop_back();
    ++cut.exponent;
  }
  return cut;
}

std::string ExponentForm(const SignificantDigits& value) {
  const int n = static_cast<int>(value.digits.size());
  std::string text(1, value.digits.front());
  if (n > 1) text += "." + value.digits.substr(1);
  const int powerOfTen = value.exponent + n - 1;
  text += powerOfTen < 0 ? "E-" : "E+";
  const int shownPower = std::abs(powerOfTen);
  if (shownPower < 10) text += '0';
  text += std::to_string(shownPower);
  return text;
}

std::string FixedForm(const SignificantDigits& value) {
  const int n = static_cast<int>(value.digits.size());
  const int digitsBeforePoint = value.exponent + n;
  if (digitsBeforePoint <= 0) {
    return "." + std::string(-digitsBeforePoint, '0') + value.digits;
  }
  if (digitsBeforePoint < n) {
    return value.digits.substr(0, digitsBeforePoint) + "." +
           value.digits.substr(digitsBeforePoint);
  }
  return value.digits + std::string(digitsBeforePoint - n, '0');
}

bool NeedsExponentForm(const SignificantDigits& value) {
  const int n = static_cast<int>(value.digits.size());
  return std::abs(value.exponent) > kLongestFixedForm ||
         value.exponent + n > kLongestFixedForm;
}

}  // namespace

std::string FormatNumber(float value) {
  const std::string sign = value < 0 ? "-" : " ";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NaN" : "Inf");
  const SignificantDigits digits = SevenSignificantDigits(std::fabs(value));
  return sign +
         (NeedsExponentForm(digits) ? ExponentForm(digits) : FixedForm(digits));
}

}  // namespace kelvanor
