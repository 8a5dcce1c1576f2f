/*
 * PictureOf returns the framebuffer in graphics mode and otherwise has RenderTextScreen draw the
 * text cell by cell.
 */
#include "console/text_render.h"

#include "graphics/glyph.h"
#include "graphics/palette.h"

namespace kelvanor {

Picture RenderTextScreen(const ScreenModel& screen, const Font8x16& font) {
  Picture picture(kTextScreenWidth, kTextScreenHeight);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      // Rows and columns count from 1 but pixels from 0: with 8 x 16 cells, row 2, column 3 starts
      // at x 16, y 16.
      const TextCell& cell = screen.TextAt(row, column);
      DrawGlyph(picture, (column - 1) * kCellWidth, (row - 1) * kCellHeight,
                font, cell.character, cell.foreground,
                ShownTextBackground(cell.background));
    }
  }
  return picture;
}

Picture PictureOf(const ScreenModel& screen, const Font8x16& font) {
  if (screen.mode() == ScreenMode::kGraphics) return screen.framebuffer();
  return RenderTextScreen(screen, font);
}

}  // namespace kelvanor
