/*
 * Reads the text of single request fields into checked values, and words the refusal when one does
 * not fit. The numeric readers other than ReadCount go through ReadNumber and then apply their own
 * range, while ReadOrder and ReadCount match the text directly. Each returns either the value or a
 * FieldFault, whose problem and accepted form DescribeFieldFault joins with the field's name and
 * an echo of its text. The order has to be known before the cutoff is read, because the lowest
 * cutoff differs by order and is looked up in a LowestCutoffs built beforehand.
 */
#include "notation/request_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "charset/utf8.h"
#include "notation/engineering_number.h"
#include "notation/single_precision.h"

namespace kelvanor {
namespace {

constexpr std::string_view kHertzForm =
    "give hertz as 1000, 1e3, 4.7k, 2.2M, 2.2meg, 500m (milli) or 1kHz";
std::string CutoffRangeForm() {
  return std::string("give a cutoff above 0 Hz and at most ") +
         kHighestCutoffText;
}
constexpr std::string_view kOrderForm = "give 1, 2 or 3";
constexpr std::string_view kToleranceForm = "give 1, 5 or 10 (percent)";
constexpr std::string_view kPercentForm =
    "give a percentage of 0 or more and below 100";

constexpr std::string_view kCutMark = "...";

// Writes exactly `digits` hex digits, highest first, padding with zeros and dropping bits above
// them: 0x1b with two digits gives "1" at shift 4, then "b" at shift 0.
std::string HexEscape(std::string_view prefix, unsigned value, int digits) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string escape(prefix);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    escape += kHexDigits[(value >> shift) & 0xF];
  }
  return escape;
}

// How one character, or a broken byte, is shown in an echo, and how many
// characters that takes.
struct EchoPiece {
  std::string text;
  std::size_t width = 1;
};

// An escape is plain ASCII, so its byte count is its width. The size is taken before the text is
// moved from.
EchoPiece Escape(std::string text) {
  const std::size_t width = text.size();
  return {std::move(text), width};
}

EchoPiece EchoOfCharacter(const Utf8Step& step, std::string_view bytes) {
  if (step.status != Utf8Status::kCharacter) {
    return Escape(HexEscape("\\x", static_cast<unsigned char>(bytes[0]), 2));
  }
  const char32_t c = step.character;
  if (c == '\n') return Escape("\\n");
  if (c == '\r') return Escape("\\r");
  if (c == '\t') return Escape("\\t");
  if (c < 0x20 || c == 0x7F) return Escape(HexEscape("\\x", c, 2));
  if (c >= 0x80 && c < 0xA0) return Escape(HexEscape("\\u", c, 4));
  return {std::string(bytes.substr(0, step.length)), 1};
}

// Needed by ReadOrder and ReadCount, which compare the text themselves; ParseEngineeringNumber
// does its own trimming for the other readers.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

FieldFault NotationRefusal(NotationFault fault, std::string_view form) {
  return {std::string(DescribeNotationFault(fault)), std::string(form)};
}

std::variant<double, FieldFault> ReadNumber(std::string_view text,
                                            std::string_view unit,
                                            std::string_view form) {
  auto parsed = ParseEngineeringNumber(text, unit);
  if (const auto* fault = std::get_if<NotationFault>(&parsed)) {
    return NotationRefusal(*fault, form);
  }
  return std::get<double>(parsed);
}

// to_chars without a precision gives the fewest digits that read back as the same float, and it
// writes no terminating null, so the end comes from written.ptr.
std::string ShortestText(float value) {
  std::array<char, 32> text{};
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), written.ptr);
}

std::string_view OrderName(FilterOrder order) {
  switch (order) {
    case FilterOrder::kFirst:
      return "first";
    case FilterOrder::kSecond:
      return "second";
    case FilterOrder::kThird:
      break;
  }
  return "third";
}

// `lowestHz` is used only in the last message, which is meant for kTooLow; kAccepted is listed to
// complete the switch, and ReadCutoffHz returns before calling with it.
FieldFault CutoffRefusal(CutoffCheck check, FilterOrder order, float lowestHz) {
  switch (check) {
    case CutoffCheck::kNegative:
      return {"is negative", CutoffRangeForm()};
    case CutoffCheck::kZero:
      return {"is not above 0", CutoffRangeForm()};
    case CutoffCheck::kTooHigh:
      return {"is beyond the design range", CutoffRangeForm()};
    case CutoffCheck::kTooLow:
    case CutoffCheck::kAccepted:
      break;
  }
  return {"is below what the capacitor series can serve for a " +
              std::string(OrderName(order)) + "-order filter",
          "give " + ShortestText(lowestHz) + " Hz or more"};
}

}  // namespace

// Cuts only between whole pieces, so neither an escape nor a multi-byte character is split. If the
// limit were 10, ten plain letters would be shown in full, but with eleven the last point leaving
// room for the mark is after the seventh, giving seven letters and "...".
std::string EchoedText(std::string_view text) {
  std::string echo;
  std::size_t shown = 0;  // characters in `echo`
  // The length of `echo` up to the last piece that leaves room for the cut
  // mark, should the text not fit.
  std::size_t cutAt = 0;
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    const EchoPiece piece = EchoOfCharacter(step, text);
    if (shown + piece.width > kLongestEcho) {
      echo.resize(cutAt);
      return echo + std::string(kCutMark);
    }
    echo += piece.text;
    shown += piece.width;
    if (shown + kCutMark.size() <= kLongestEcho) cutAt = echo.size();
    // A broken sequence advances by one byte, the one just escaped, so that decoding starts afresh
    // at the next.
    text.remove_prefix(step.status == Utf8Status::kCharacter ? step.length : 1);
  }
  return echo;
}

// An order of "4" under the name "order" gives: order '4' is not an order; give 1, 2 or 3.
std::string DescribeFieldFault(std::string_view fieldName,
                               std::string_view text, const FieldFault& fault) {
  std::string line(fieldName);
  line += " '";
  line += EchoedText(text);
  line += "' ";
  line += fault.problem;
  line += "; ";
  line += fault.acceptedForm;
  return line;
}

std::variant<FilterOrder, FieldFault> ReadOrder(std::string_view text) {
  text = Trimmed(text);
  for (FilterOrder order : kFilterOrders) {
    // Relies on each FilterOrder having the value of the digit typed for it. Only that single
    // character matches, so "02", "+2" and "2.0" are refused.
    if (text.size() == 1 && text[0] == '0' + static_cast<int>(order)) {
      return order;
    }
  }
  return FieldFault{"is not an order", std::string(kOrderForm)};
}

LowestCutoffs::LowestCutoffs(const ValueFiles& files) {
  // Works out the limits once, so that reading many cutoffs does not repeat it. The slot is the
  // order's value less one, and Of must index the same way.
  for (FilterOrder order : kFilterOrders) {
    lowestHz_[static_cast<int>(order) - 1] = LowestCutoffHz(order, files);
  }
}

std::optional<float> LowestCutoffs::Of(FilterOrder order) const {
  return lowestHz_[static_cast<int>(order) - 1];
}

std::variant<float, FieldFault> ReadCutoffHz(std::string_view text,
                                             FilterOrder order,
                                             const LowestCutoffs& lowest) {
  auto number = ReadNumber(text, "Hz", kHertzForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const double typedHz = std::get<double>(number);
  const float cutoffHz = NarrowToSingle(typedHz);
  // A cutoff too small for single precision narrows to zero, but it was
  // not zero: checked as the least float of its sign, it is refused for
  // what it is, below the lowest cutoff (or negative).
  const float checkedHz =
      cutoffHz == 0 && typedHz != 0
          ? std::copysign(std::numeric_limits<float>::denorm_min(),
                          static_cast<float>(typedHz))
          : cutoffHz;
  // For -1e-50 the cast above gives negative zero, whose sign copysign still carries over, so the
  // check sees a negative cutoff. The adjusted value serves only for this check; what is returned
  // is the narrowed cutoff itself.
  const CutoffCheck check = CheckCutoff(checkedHz, lowest.Of(order));
  if (check == CutoffCheck::kAccepted) return cutoffHz;
  return CutoffRefusal(check, order, lowest.Of(order).value_or(0));
}

std::variant<float, FieldFault> ReadTolerancePercent(std::string_view text) {
  const FieldFault refusal{"is not a tolerance of the resistor series",
                           std::string(kToleranceForm)};
  auto number = ReadNumber(text, "%", kToleranceForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const double percent = std::get<double>(number);
  // Exact comparison works because 1, 5 and 10 have exact doubles and the text is converted in one
  // step, so "5", "5.0" and "5 %" all match, while 5.1 is refused.
  if (percent != 1 && percent != 5 && percent != 10) return refusal;
  return static_cast<float>(percent);
}

std::variant<double, FieldFault> ReadPositiveHz(std::string_view text) {
  auto number = ReadNumber(text, "Hz", kHertzForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  // Written as a negation so that anything not greater than zero fails, including a value that
  // does not compare at all.
  if (!(std::get<double>(number) > 0)) {
    return FieldFault{"is not above 0", "give a frequency above 0 Hz"};
  }
  return number;
}

std::variant<double, FieldFault> ReadPercent(std::string_view text) {
  auto number = ReadNumber(text, "%", kPercentForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const double percent = std::get<double>(number);
  // Zero is accepted and 100 is not: 99.9 passes.
  if (percent < 0 || percent >= 100) {
    return FieldFault{"is not a percentage", std::string(kPercentForm)};
  }
  return number;
}

std::variant<std::uint64_t, FieldFault> ReadCount(std::string_view text,
                                                  std::uint64_t largest) {
  text = Trimmed(text);
  std::uint64_t count = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), count);
  // from_chars skips no blanks and takes no sign for an unsigned type, so "+5" and "-1" fail. The
  // end check refuses "1e3", where reading stops at the "e", and a number beyond 64 bits sets the
  // error. `largest` itself is allowed.
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size() || count > largest) {
    return FieldFault{
        "is not a whole number in range",
        "give a whole number from 0 to " + std::to_string(largest)};
  }
  return count;
}

}  // namespace kelvanor
