/*
 * Turns the text of one option or column into a checked value, or into a FieldFault that says what
 * is wrong and what would be accepted. The numeric readers parse first and then test the range,
 * while the others match whole words. They share no state and can be called in any order.
 */
#include "cli/filter_fields.h"

#include <string>

#include "design/filter_design.h"
#include "notation/engineering_number.h"

namespace kelvanor {

std::variant<int, FieldFault> ReadCascadeOrder(std::string_view text) {
  const auto count = ReadCount(text, kMaxFilterOrder);
  // ReadCount is given the highest order as its limit; the lowest is tested here, and only once a
  // count is known to be held.
  if (!std::holds_alternative<std::uint64_t>(count) ||
      std::get<std::uint64_t>(count) < kMinFilterOrder) {
    // Made only when refused: a batch reads an order a line.
    return FieldFault{"is not an order", "give a whole number from 1 to " +
                                             std::to_string(kMaxFilterOrder)};
  }
  return static_cast<int>(std::get<std::uint64_t>(count));
}

std::variant<double, FieldFault> ReadCascadeCutoffHz(std::string_view text) {
  auto hertz = ReadPositiveHz(text);
  // The limit itself passes. A fault from ReadPositiveHz skips this test and is returned unchanged
  // below.
  if (const auto* value = std::get_if<double>(&hertz);
      value != nullptr && *value > kHighestCutoffHz) {
    return FieldFault{std::string("is above ") + kHighestCutoffText,
                      "give a cutoff up to 36meg"};
  }
  return hertz;
}

std::variant<double, FieldFault> ReadRippleDb(std::string_view text) {
  const auto decibels = ParseEngineeringNumber(text, "dB");
  const double* value = std::get_if<double>(&decibels);
  // The negated range also refuses NaN, for which both comparisons are false. With limits of 0.01
  // and 3, 0.5 passes and 0.005 does not.
  if (value == nullptr || !(*value >= kMinRippleDb && *value <= kMaxRippleDb)) {
    // Made only when refused: a batch reads a ripple a line.
    return FieldFault{"is not a ripple from " + RippleRangeText(),
                      "give decibels, for example 0.5"};
  }
  return *value;
}

std::variant<FilterKind, FieldFault> ReadKind(std::string_view text) {
  if (auto named = KindNamed(text)) return *named;
  return FieldFault{"is not a kind", "give highpass or lowpass"};
}

std::variant<FilterFamily, FieldFault> ReadFamily(std::string_view text) {
  if (auto named = FamilyNamed(text)) return *named;
  return FieldFault{"is not a family",
                    "give butterworth, bessel, chebyshev or linkwitz-riley"};
}

std::variant<FitMode, FieldFault> ReadFitMode(std::string_view text) {
  // Compared with FitWord, so the words read here are the ones the outputs print.
  if (text == FitWord(FitMode::kBest)) return FitMode::kBest;
  if (text == FitWord(FitMode::kNearest)) return FitMode::kNearest;
  return FieldFault{"is not a fit", "give best or nearest"};
}

}  // namespace kelvanor
