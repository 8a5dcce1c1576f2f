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

// A text cell in its code-page-437 character and shown colours.
CellLook LookOfTextCell(const TextCell& cell);

// A character written on the graphics screen: in its colour on black.
CellLook LookOfGraphicsText(const GraphicsTextCell& cell);

}  // namespace kelvanor
