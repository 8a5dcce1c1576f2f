#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frontends/terminal/picture_pixels.h"

namespace kelvanor {

// The kitty graphics protocol's commands that transmit `indices` (`size`
// pixels of palette indices, row by row) in `colours` as image `id` and show
// it at the cursor's cell, pixel for pixel, leaving the cursor where it is:
// RGB compressed with zlib (o=z), in base64 chunks of 4096 bytes, no answer
// asked for. An image of the same id that the terminal holds is replaced.
std::string KittyPicture(std::span<const std::uint8_t> indices, PixelSize size,
                         const PictureColours& colours, int id);

// The command that shows image `id`, which the terminal still holds, at the
// cursor's cell again.
std::string KittyPlacement(int id);

}  // namespace kelvanor
