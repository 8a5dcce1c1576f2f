#pragma once

#include <string>
#include <string_view>

namespace kelvanor {

// A part's value or a frequency the way parts are sold and data sheets
// print them: three significant digits at most, an SI prefix from p to G
// and the unit after a space: "120 nF", "1.8 kΩ", "4.7 pF", "1 kHz".
// Not a finite positive value: "-".
std::string SoldValueText(double value, std::string_view unit);

}  // namespace kelvanor
