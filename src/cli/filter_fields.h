#pragma once

#include <string_view>
#include <variant>

#include "cli/design_report.h"
#include "notation/request_fields.h"
#include "synthesis/filter_synthesis.h"

namespace kelvanor {

// The readers of a filter's shape that `design`'s options and `batch`'s
// columns share; each refuses with what it accepts.

// Chebyshev's ripple when none is given.
inline constexpr double kDefaultRippleDb = 1;

// Why --fit nearest cannot serve a cascade: the phrase after "nearest".
inline constexpr std::string_view kNearestIsClassicOnly =
    "gives the screens' parts, which only the three classic circuits have "
    "(orders 1 to 3, Butterworth, high-pass)";

// A whole number from 1 to 10.
std::variant<int, FieldFault> ReadCascadeOrder(std::string_view text);

// A frequency above 0 and at most 36 MHz, the classic circuits' highest.
std::variant<double, FieldFault> ReadCascadeCutoffHz(std::string_view text);

// 0.01 to 3 dB, with or without "dB".
std::variant<double, FieldFault> ReadRippleDb(std::string_view text);

// "highpass" or "lowpass".
std::variant<FilterKind, FieldFault> ReadKind(std::string_view text);

// "butterworth", "bessel", "chebyshev" or "linkwitz-riley".
std::variant<FilterFamily, FieldFault> ReadFamily(std::string_view text);

// "best" or "nearest".
std::variant<FitMode, FieldFault> ReadFitMode(std::string_view text);

}  // namespace kelvanor
