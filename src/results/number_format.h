#pragma once

#include <string>

namespace kelvanor {

// The text of a single-precision number as the results panels show it: a
// sign position ("-" or one blank), then at most seven significant digits in
// fixed form without a zero before the point, or in exponent form (2.21E+07)
// when fixed form would need more than seven digit positions.
std::string FormatNumber(float value);

}  // namespace kelvanor
