#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kelvanor {

// Why a text is not a number in engineering notation.
enum class NotationFault {
  kEmpty,          // nothing but blanks
  kNoNumber,       // no digit where the number should start ("k", "abc")
  kUnknownSuffix,  // text after the number that is no multiplier or unit
  kInfinite,       // "inf", "-Infinity"
  kOutOfRange,     // beyond double precision either way ("1e400")
};

// A short phrase for the fault, such as "has an unknown suffix".
std::string_view DescribeNotationFault(NotationFault fault);

// Reads a number written as engineers write it: a decimal number (sign,
// digits, point and exponent as in "-4.7", ".5" or "1e3"), then an optional
// multiplier, then the optional `unit`, with blanks allowed before the
// multiplier and around the whole. The multipliers are those of SPICE: f p
// n u (or µ) k meg g t in either case, and m (milli) and M (mega), which
// the case tells apart. The unit is matched without regard to case ("Hz",
// "hz"); an empty `unit` allows none.
//
// "4.7k", "4.7 kHz" and "4700" give the same double: the multiplier moves the
// decimal exponent and the text is converted once, so the result is the
// double nearest the decimal value written. Infinity is kInfinite; NaN and
// hexadecimal forms are not numbers here.
std::variant<double, NotationFault> ParseEngineeringNumber(
    std::string_view text, std::string_view unit);

}  // namespace kelvanor
