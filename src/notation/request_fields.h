#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "design/filter_design.h"

namespace kelvanor {

// Why a typed value is refused: what is wrong with it ("has an unknown
// suffix") and what would be accepted ("give hertz as 1000, ...").
struct FieldFault {
  std::string problem;
  std::string acceptedForm;
  bool operator==(const FieldFault&) const = default;
};

// One line that names the field and the text typed, as EchoedText shows it:
// "--cutoff '1x' has an unknown suffix; give hertz as 1000, ...".
std::string DescribeFieldFault(std::string_view fieldName,
                               std::string_view text, const FieldFault& fault);

// Text a user gave, fit to be shown in one line of a message: at most
// kLongestEcho characters (a longer text is cut and ends in "..."), each
// control character escaped (\n, \r, \t, \x01, \x7f; \u0085 for one of
// C1) and each byte that is not part of a valid UTF-8 character shown as
// \xNN. An escape is never cut.
inline constexpr std::size_t kLongestEcho = 40;
std::string EchoedText(std::string_view text);

// "1", "2" or "3".
std::variant<FilterOrder, FieldFault> ReadOrder(std::string_view text);

// The lowest cutoff of each order for one set of value files
// (LowestCutoffHz), found once, against which any number of cutoffs are
// then checked.
class LowestCutoffs {
 public:
  explicit LowestCutoffs(const ValueFiles& files);
  std::optional<float> Of(FilterOrder order) const;

 private:
  std::array<std::optional<float>, kFilterOrders.size()> lowestHz_;
};

// A frequency in engineering notation ("4.7k", "2.2meg", "1kHz"), narrowed to
// single precision as the screens narrow a typed cutoff, and then checked by
// CheckCutoff for `order`: above 0, at most kHighestCutoffHz, and not below
// what the capacitor series can serve, the refusal then naming the lowest
// cutoff that can be designed.
std::variant<float, FieldFault> ReadCutoffHz(std::string_view text,
                                             FilterOrder order,
                                             const LowestCutoffs& lowest);

// 1, 5 or 10, with or without a percent sign.
std::variant<float, FieldFault> ReadTolerancePercent(std::string_view text);

// A positive, finite frequency in engineering notation, in double precision
// (the op-amp's gain-bandwidth).
std::variant<double, FieldFault> ReadPositiveHz(std::string_view text);

// A percentage of 0 or more and below 100, with or without a percent sign:
// a part tolerance (at 100 % a part could be nothing).
std::variant<double, FieldFault> ReadPercent(std::string_view text);

// A whole number from 0 to `largest`, in decimal digits.
std::variant<std::uint64_t, FieldFault> ReadCount(std::string_view text,
                                                  std::uint64_t largest);

}  // namespace kelvanor
