#include "notation/engineering_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace kelvanor {
namespace {

// One multiplier: its text and the power of ten it stands for.
struct Multiplier {
  std::string_view text;
  bool anyCase;
  int exponent;
};

// "meg" comes before "m", so that "2.2meg" is tried as mega first. Every
// multiplier is read in either case but m and M, which the case tells apart.
constexpr std::array<Multiplier, 12> kMultipliers = {{
    {"meg", true, 6},
    {"f", true, -15},
    {"p", true, -12},
    {"n", true, -9},
    {"u", true, -6},
    {"\xC2\xB5", false, -6},  // MICRO SIGN
    {"\xCE\xBC", false, -6},  // GREEK SMALL LETTER MU
    {"m", false, -3},
    {"M", false, 6},
    {"k", true, 3},
    {"g", true, 9},
    {"t", true, 12},
}};

// Far beyond any double, so a clamped exponent gives the same result as the
// written one.
constexpr std::int64_t kExponentLimit = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return LowerAscii(x) == LowerAscii(y);
  });
}

// "inf" or "infinity" in any case, signed or not: a value, but none that
// can be designed with.
bool IsInfinity(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    text.remove_prefix(1);
  }
  return EqualIgnoringCase(text, "inf") || EqualIgnoringCase(text, "infinity");
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t CountDigits(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

// The decimal number at the start of a text, split into its mantissa (sign,
// digits and point) and its exponent.
struct DecimalNumber {
  std::string_view mantissa;
  std::int64_t exponent = 0;
  std::size_t length = 0;  // characters read
};

// The exponent part at `from` ("e-3"); reads nothing unless a digit follows
// the letter and its sign, so that "1e" leaves "e" as a suffix.
std::size_t ReadExponent(std::string_view text, std::size_t from,
                         std::int64_t& exponent) {
  if (from >= text.size() || LowerAscii(text[from]) != 'e') return 0;
  std::size_t digitsAt = from + 1;
  bool negative = false;
  if (digitsAt < text.size() &&
      (text[digitsAt] == '+' || text[digitsAt] == '-')) {
    negative = text[digitsAt] == '-';
    ++digitsAt;
  }
  const std::size_t digits = CountDigits(text, digitsAt);
  if (digits == 0) return 0;
  std::int64_t magnitude = 0;
  for (std::size_t i = digitsAt; i < digitsAt + digits; ++i) {
    magnitude = std::min(kExponentLimit, magnitude * 10 + (text[i] - '0'));
  }
  exponent = negative ? -magnitude : magnitude;
  return digitsAt + digits - from;
}

std::optional<DecimalNumber> ReadDecimalNumber(std::string_view text) {
  std::size_t end = 0;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++end;
  std::size_t digits = CountDigits(text, end);
  end += digits;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction = CountDigits(text, end + 1);
    digits += fraction;
    end += 1 + fraction;
  }
  if (digits == 0) return std::nullopt;
  DecimalNumber number;
  // from_chars takes no plus sign; a minus stays with the mantissa.
  const std::size_t start = text[0] == '+' ? 1 : 0;
  number.mantissa = text.substr(start, end - start);
  end += ReadExponent(text, end, number.exponent);
  number.length = end;
  return number;
}

// The power of ten that the text after the number stands for, if it is an
// optional multiplier followed by the optional unit.
std::optional<int> SuffixExponent(std::string_view suffix,
                                  std::string_view unit) {
  const auto isUnitOrNothing = [unit](std::string_view rest) {
    return rest.empty() || (!unit.empty() && EqualIgnoringCase(rest, unit));
  };
  if (isUnitOrNothing(suffix)) return 0;
  for (const Multiplier& multiplier : kMultipliers) {
    if (suffix.size() < multiplier.text.size()) continue;
    const std::string_view head = suffix.substr(0, multiplier.text.size());
    const bool matches = multiplier.anyCase
                             ? EqualIgnoringCase(head, multiplier.text)
                             : head == multiplier.text;
    if (matches && isUnitOrNothing(suffix.substr(multiplier.text.size()))) {
      return multiplier.exponent;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string_view DescribeNotationFault(NotationFault fault) {
  switch (fault) {
    case NotationFault::kEmpty:
      return "is empty";
    case NotationFault::kNoNumber:
      return "is not a number";
    case NotationFault::kUnknownSuffix:
      return "has an unknown suffix";
    case NotationFault::kInfinite:
      return "is infinite";
    case NotationFault::kOutOfRange:
      break;
  }
  return "is out of range";
}

std::variant<double, NotationFault> ParseEngineeringNumber(
    std::string_view text, std::string_view unit) {
  text = Trimmed(text);
  if (text.empty()) return NotationFault::kEmpty;
  const std::optional<DecimalNumber> number = ReadDecimalNumber(text);
  if (!number) {
    return IsInfinity(text) ? NotationFault::kInfinite
                            : NotationFault::kNoNumber;
  }
  const std::optional<int> suffixExponent =
      SuffixExponent(Trimmed(text.substr(number->length)), unit);
  if (!suffixExponent) return NotationFault::kUnknownSuffix;

  std::string decimal(number->mantissa);
  decimal += 'e';
  std::array<char, 24> exponentText{};
  const auto written = std::to_chars(exponentText.data(),
                                     exponentText.data() + exponentText.size(),
                                     number->exponent + *suffixExponent);
  decimal.append(exponentText.data(), written.ptr);
  double value = 0;
  const auto [end, error] =
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), value,
                      std::chars_format::scientific);
  if (error == std::errc::result_out_of_range)
    return NotationFault::kOutOfRange;
  if (error != std::errc() || end != decimal.data() + decimal.size()) {
    return NotationFault::kNoNumber;
  }
  return value;
}

}  // namespace kelvanor
