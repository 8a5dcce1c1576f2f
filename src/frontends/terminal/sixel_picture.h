#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frontends/terminal/picture_pixels.h"

namespace kelvanor {

// The sixel image (DCS q ... ST) of `indices`, `size` pixels of palette
// indices row by row, drawn from the cursor's cell: 1:1 pixels, its colours
// in registers 0 to 15 as the whole percents nearest to `colours`, every
// pixel painted.
std::string SixelPicture(std::span<const std::uint8_t> indices, PixelSize size,
                         const PictureColours& colours);

}  // namespace kelvanor
