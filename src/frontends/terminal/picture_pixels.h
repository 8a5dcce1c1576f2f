#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "frontends/terminal/pixel_graphics.h"

namespace kelvanor {

// The 16 colours a picture of the graphics screen is drawn in, as 0xRRGGBB
// by palette index.
using PictureColours = std::array<std::uint32_t, 16>;

// The PC palette; without colours (NO_COLOR) each colour as the grey of its
// luminance, as a monochrome VGA monitor shows it.
PictureColours PictureColoursOf(bool coloursWanted);

// The 640 x 480 framebuffer of palette indices at `size`, row by row: each
// pixel repeated where `size` is a whole multiple of the framebuffer's, else
// each pixel of the picture taking the block of the framebuffer it covers,
// in the colour of the block that stands out from the picture's background
// (its most frequent colour), so that no line one pixel wide vanishes.
std::vector<std::uint8_t> ScaledIndices(std::span<const std::uint8_t> pixels,
                                        PixelSize size);

}  // namespace kelvanor
