#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue.h"
#include "graphics/font.h"
#include "graphics/painter.h"
#include "graphics/palette.h"

namespace kelvanor::testing {

// The console font the program uses, read once.
const Font8x16& ConsoleFontForTests();

// A fresh console with the console font set, still on the text screen.
class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() { dialogue.console.SetFont(&ConsoleFontForTests()); }

  std::uint8_t Pixel(int x, int y) const {
    return dialogue.screen().PixelAt(x, y);
  }
  // Whether the graphics cell shows `character` as the font draws it: the
  // glyph in `colour`, every other pixel of the cell black.
  bool CellShows(int row, int column, std::uint8_t character,
                 std::uint8_t colour = kWhite) const;
  // The pixels of `colour` as "x,y" texts, for comparing small drawings.
  std::vector<std::string> PixelsOf(std::uint8_t colour) const;

  Dialogue dialogue;
  // Draws on the dialogue's screen; EnterGraphicsMode gives a fresh one.
  Painter painter{dialogue.console.screen().MutableFramebuffer()};
};

// Numbers the 8-connected regions of `colour`; 0 for pixels of other
// colours.
class ColourRegions {
 public:
  ColourRegions(const ScreenModel& screen, std::uint8_t colour);
  int RegionAt(int x, int y) const { return region_[y * kGraphicsWidth + x]; }
  bool Connected(int x1, int y1, int x2, int y2) const {
    return RegionAt(x1, y1) != 0 && RegionAt(x1, y1) == RegionAt(x2, y2);
  }

 private:
  std::vector<int> region_;
};

// The pixels a flood fill must reach, by plain breadth-first search over
// horizontal and vertical neighbours: the oracle for FloodFill.
std::vector<bool> ReachableWithout(const ScreenModel& screen, int seedX,
                                   int seedY, std::uint8_t borderColour);

}  // namespace kelvanor::testing
