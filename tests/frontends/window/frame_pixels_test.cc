/*
 * Checks how a screen model becomes a frame of colour values, in text and graphics mode, and where
 * the cursor mark falls on it. The composing and cursor tests each build their own model, change
 * it through its setters and compare pixels or rectangles with values worked out by hand; the last
 * test uses bare frames. Text rows and columns count from 1, pixels from 0.
 */
#include "frontends/window/frame_pixels.h"

#include <gtest/gtest.h>

#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr std::uint32_t Opaque(std::uint8_t index) {
  return 0xFF000000 | kVgaPalette[index];
}

// A font whose 'A' has its top row and left column set.
Font8x16 TestFont() {
  Font8x16 font;
  font.glyphs['A'][0] = 0xFF;
  for (int y = 0; y < 16; ++y) font.glyphs['A'][y] |= 0x80;
  return font;
}

TEST(ComposeFrameTest, ShowsTheTextScreenInTheVgaPalette) {
  ScreenModel screen;
  // Row 2, column 3 puts the cell's top left pixel at ((3 - 1) * 8, (2 - 1) * 16) = (16, 16).
  screen.SetText(2, 3, {'A', 14, 9});  // background 9 shows as 1
  const Frame frame = ComposeFrame(screen, TestFont());
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  EXPECT_EQ(frame.At(16, 16), Opaque(14));  // glyph's corner
  EXPECT_EQ(frame.At(23, 16), Opaque(14));
  // One step in from the corner the glyph has no bit set, so the background shows.
  EXPECT_EQ(frame.At(17, 17), Opaque(1));
  EXPECT_EQ(frame.At(16, 31), Opaque(14));
  EXPECT_EQ(frame.At(0, 0), Opaque(0));  // the untouched light grey blank
}

TEST(ComposeFrameTest, ShowsTheGraphicsScreenPixelForPixel) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  screen.SetPixel(639, 479, 15);
  const Frame frame = ComposeFrame(screen, TestFont());
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  EXPECT_EQ(frame.At(0, 0), Opaque(1));
  EXPECT_EQ(frame.At(639, 479), Opaque(15));
}

TEST(CursorMarkTest, IsAnUnderlineInTheCellsTextColour) {
  ScreenModel screen;
  screen.SetText(17, 46, {' ', 15, 1});
  screen.SetCursor(17, 46);
  EXPECT_FALSE(CursorMarkOf(screen).has_value());  // no reply awaited
  screen.SetCursorVisible(true);
  const auto mark = CursorMarkOf(screen);
  ASSERT_TRUE(mark.has_value());
  EXPECT_EQ(mark->cell, (PixelRect{360, 256, 8, 16}));
  // The mark fills the last two of the cell's 16 lines: 256 + 14 = 270.
  EXPECT_EQ(mark->underline, (PixelRect{360, 270, 8, 2}));
  EXPECT_EQ(mark->colour, Opaque(15));
}

TEST(CursorMarkTest, TakesTheColourOfTextOnTheGraphicsScreen) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.SetCursor(30, 1);
  screen.SetCursorVisible(true);
  EXPECT_EQ(CursorMarkOf(screen)->cell, (PixelRect{0, 464, 8, 16}));
  EXPECT_EQ(CursorMarkOf(screen)->colour, Opaque(15));
  screen.SetGraphicsText(30, 1, {true, 'X', 14});
  EXPECT_EQ(CursorMarkOf(screen)->colour, Opaque(14));
}

TEST(FramePixelsTest, FillAndCopyTouchOnlyTheirRectangle) {
  Frame plain{4, 3, std::vector<std::uint32_t>(12, 1)};
  Frame shown = plain;
  Fill(shown, {1, 1, 2, 1}, 7);
  EXPECT_EQ(shown.pixels,
            (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 7, 7, 1, 1, 1, 1, 1}));
  // Columns 2 and 3 are copied back in all three rows, so the 7 at index 6 is undone while the one
  // at index 5, in column 1, stays.
  CopyRect(plain, shown, {2, 0, 2, 3});
  EXPECT_EQ(shown.pixels,
            (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 7, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace kelvanor
