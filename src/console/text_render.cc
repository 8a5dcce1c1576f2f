#include "console/text_render.h"

#include "console/palette.h"

namespace kelvanor {

std::vector<std::uint8_t> RenderTextScreen(const ScreenModel& screen,
                                           const Font8x16& font) {
  std::vector<std::uint8_t> pixels(kTextScreenWidth * kTextScreenHeight);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = screen.TextAt(row, column);
      const std::uint8_t background = ShownTextBackground(cell.background);
      for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = font.glyphs[cell.character][y];
        std::uint8_t* line = pixels.data() +
                             ((row - 1) * kCellHeight + y) * kTextScreenWidth +
                             (column - 1) * kCellWidth;
        for (int x = 0; x < kCellWidth; ++x) {
          line[x] = (bits & (0x80 >> x)) ? cell.foreground : background;
        }
      }
    }
  }
  return pixels;
}

}  // namespace kelvanor
