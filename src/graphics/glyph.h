#pragma once

#include <cstdint>

#include "graphics/font.h"
#include "graphics/picture.h"

namespace kelvanor {

// Draws the glyph of `character` in `font` into the 8 x 16 cell whose
// top-left pixel is (left, top): the glyph's pixels in `ink`, every other
// pixel of the cell in `paper`. The whole cell must lie in `picture`.
void DrawGlyph(Picture& picture, int left, int top, const Font8x16& font,
               std::uint8_t character, std::uint8_t ink, std::uint8_t paper);

}  // namespace kelvanor
