#pragma once

#include <cstdint>

#include "console/screen_model.h"

namespace kelvanor {

// One character cell as a terminal shows it: a Unicode character in PC
// colour numbers (0 to 15), before they are matched to the terminal's own.
struct CellLook {
  char32_t character = U' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const CellLook&) const = default;
};

// The cell (row, column), both from 1, of whichever screen is up: a text
// cell in its code-page-437 character, or a graphics cell as braille dots
// unless a text was written into it.
CellLook LookOfCell(const ScreenModel& screen, int row, int column);

}  // namespace kelvanor
