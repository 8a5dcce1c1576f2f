/*
 * Prints a value by splitting it into a mantissa and a power of a thousand, then using that power
 * to pick a prefix from a table.
 */
#include "fit/sold_value_text.h"

#include <array>
#include <cmath>

#include "analysis/engineering_text.h"

namespace kelvanor {
namespace {

constexpr int kSignificantDigits = 3;
constexpr int kPicoThousands = -4;
constexpr std::array<std::string_view, 8> kPrefixes = {"p", "n", "µ", "m",
                                                       "",  "k", "M", "G"};
constexpr int kGigaThousands = kPicoThousands + kPrefixes.size() - 1;

}  // namespace

std::string SoldValueText(double value, std::string_view unit) {
  // Negating the comparison makes NaN take this way out too.
  if (!(value > 0) || !std::isfinite(value)) return "-";
  const EngineeringForm form =
      ToEngineering(value, kSignificantDigits, kPicoThousands, kGigaThousands);
  // Thousands of -4 pick "p" at index 0, and 0 picks the empty prefix at index 4.
  return form.mantissa + " " +
         std::string(kPrefixes[form.thousands - kPicoThousands]) +
         std::string(unit);
}

}  // namespace kelvanor
