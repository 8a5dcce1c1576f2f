#pragma once

#include <cstdint>
#include <span>

#include "frontends/terminal/cell_look.h"

namespace kelvanor {

inline constexpr char32_t kBrailleBlank = U'\u2800';

// One terminal cell of the 640 x 480 framebuffer `pixels` drawn at `scale`
// terminal cells to each 8 x 16 cell of the screen: the cell (row, column),
// both from 0, of a grid of 80 * scale x 30 * scale cells. Each of its 2 x 4
// braille dots stands for a block of 4 / scale pixels each way (at least the
// one pixel it lies on).
//
// The background is the cell's field, its most frequent colour. A dot is lit
// when any pixel of its block is not of the field colour, so no line one
// pixel wide ever vanishes. The lit dots show in the line colour: of the
// other colours in the cell, the one whose brightness lies farthest from the
// field's, so that a white line between a blue field and the black margin
// stays white instead of taking the colour of the margin. A cell without a
// lit dot is a blank, so that text copied from the terminal holds spaces.
CellLook BrailleOfScaledCell(std::span<const std::uint8_t> pixels, int scale,
                             int row, int column);

// The cell (row, column), both from 1, of the 80 x 30 grid: scale 1.
CellLook BrailleOfCell(std::span<const std::uint8_t> pixels, int row,
                       int column);

}  // namespace kelvanor
