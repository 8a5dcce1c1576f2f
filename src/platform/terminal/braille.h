#pragma once

#include <cstdint>
#include <span>

#include "platform/terminal/cell_look.h"

namespace kelvanor {

// A braille character has 2 x 4 dots, so each dot stands for a block of
// 4 x 4 pixels of the 8 x 16 cell.
inline constexpr int kBrailleDotWidth = kCellWidth / 2;
inline constexpr int kBrailleDotHeight = kCellHeight / 4;
inline constexpr char32_t kBrailleBlank = U'\u2800';

// The 8 x 16 pixels of cell (row, column) of the 640 x 480 framebuffer
// `pixels` as one braille character. The background is the cell's field,
// its most frequent colour. A dot is lit when any pixel of its block is not
// of the field colour, so no line one pixel wide ever vanishes. The lit dots
// show in the line colour: of the other colours in the cell, the one whose
// brightness lies farthest from the field's, so that a white line between a
// blue field and the black margin stays white instead of taking the colour
// of the margin.
CellLook BrailleOfCell(std::span<const std::uint8_t> pixels, int row,
                       int column);

}  // namespace kelvanor
