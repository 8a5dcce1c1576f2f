#pragma once

#include <cstddef>
#include <string_view>

namespace kelvanor {

// The number found at the start of a text by the console's number rule.
struct NumberScan {
  double value = 0;
  bool hasNumber = false;  // a digit was read
  // Where reading stopped: the first character that cannot continue the
  // number, blanks after the number already skipped.
  std::size_t end = 0;
};

NumberScan ScanNumber(std::string_view text);

// The numeric value of a text in double precision; 0 when it holds no number
// at its start.
double ValueOfText(std::string_view text);

}  // namespace kelvanor
