/*
 * Reads finished screens back for tests: whether a cell shows a character, which pixels have a
 * colour, and how areas of pixels connect. Characters are matched against the console font, which
 * is loaded once and shared. Both area searches spread from a start pixel through a queue, but
 * regions of one colour also join diagonally, while the search bounded by a border colour moves
 * only sideways, up and down.
 */
#include "graphics_fixture.h"

#include <deque>
#include <variant>

#include "console/console_font.h"

namespace kelvanor::testing {
namespace {

Font8x16 LoadOrReport() {
  auto loaded = LoadPsfFont(kConsoleFontPath);
  if (auto* error = std::get_if<FontFault>(&loaded)) {
    ADD_FAILURE() << "the console font cannot be read: " << error->message;
    // ADD_FAILURE marks the test failed without leaving the function, so a font still has to be
    // returned.
    return Font8x16{};
  }
  return std::get<Font8x16>(loaded);
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight;
}

}  // namespace

const Font8x16& ConsoleFontForTests() {
  static const Font8x16 font = LoadOrReport();
  return font;
}

bool GraphicsTest::CellShows(int row, int column, std::uint8_t character,
                             std::uint8_t colour) const {
  // Row and column count from 1, so row 1, column 1 begins at pixel (0, 0).
  const auto& glyph = ConsoleFontForTests().glyphs[character];
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const bool set = glyph[y] & (0x80 >> x);
      const std::uint8_t shown =
          Pixel((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
      // Pixels outside the glyph must be black, so the right character on another background does
      // not match.
      if (shown != (set ? colour : std::uint8_t{kBlack})) return false;
    }
  }
  return true;
}

std::vector<std::string> GraphicsTest::PixelsOf(std::uint8_t colour) const {
  std::vector<std::string> found;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if (Pixel(x, y) == colour) {
        found.push_back(std::to_string(x) + "," + std::to_string(y));
      }
    }
  }
  return found;
}

ColourRegions::ColourRegions(const ScreenModel& screen, std::uint8_t colour)
    : region_(kGraphicsWidth * kGraphicsHeight, 0) {
  int regions = 0;
  for (int start = 0; start < kGraphicsWidth * kGraphicsHeight; ++start) {
    if (region_[start] != 0 || screen.framebuffer().pixels[start] != colour)
      continue;
    // Numbers start at 1 because 0 marks a pixel that belongs to no region so far.
    region_[start] = ++regions;
    std::deque<int> pending = {start};
    while (!pending.empty()) {
      const int at = pending.front();
      pending.pop_front();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = at % kGraphicsWidth + dx;
          const int y = at / kGraphicsWidth + dy;
          // Testing x and y rather than the index keeps the right edge from joining the left edge
          // of the next row.
          if (!OnScreen(x, y)) continue;
          const int next = y * kGraphicsWidth + x;
          if (region_[next] != 0 || screen.framebuffer().pixels[next] != colour)
            continue;
          // Marked when queued, not when taken out, so no pixel enters the queue twice.
          region_[next] = regions;
          pending.push_back(next);
        }
      }
    }
  }
}

std::vector<bool> ReachableWithout(const ScreenModel& screen, int seedX,
                                   int seedY, std::uint8_t borderColour) {
  std::vector<bool> reached(kGraphicsWidth * kGraphicsHeight, false);
  // A seed on the border colour reaches nothing, not even itself.
  if (screen.PixelAt(seedX, seedY) == borderColour) return reached;
  std::deque<std::pair<int, int>> pending = {{seedX, seedY}};
  reached[seedY * kGraphicsWidth + seedX] = true;
  // Without diagonal steps, a border whose pixels touch only at their corners still holds the
  // search in.
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!pending.empty()) {
    const auto [x, y] = pending.front();
    pending.pop_front();
    for (const auto& step : kSteps) {
      const int nx = x + step[0], ny = y + step[1];
      if (!OnScreen(nx, ny) || reached[ny * kGraphicsWidth + nx] ||
          screen.PixelAt(nx, ny) == borderColour) {
        continue;
      }
      reached[ny * kGraphicsWidth + nx] = true;
      pending.push_back({nx, ny});
    }
  }
  return reached;
}

}  // namespace kelvanor::testing
