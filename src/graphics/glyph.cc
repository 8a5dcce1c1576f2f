/*
 * Paints a character cell row by row, testing each font row's bits from 0x80 rightwards, through a
 * raw pointer without bounds checks.
 */
#include "graphics/glyph.h"

namespace kelvanor {

void DrawGlyph(Picture& picture, int left, int top, const Font8x16& font,
               std::uint8_t character, std::uint8_t ink, std::uint8_t paper) {
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t bits = font.glyphs[character][y];
    std::uint8_t* line = &picture.At(left, top + y);
    for (int x = 0; x < kGlyphWidth; ++x) {
      line[x] = (bits & (0x80 >> x)) ? ink : paper;
    }
  }
}

}  // namespace kelvanor
