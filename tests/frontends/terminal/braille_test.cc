#include "frontends/terminal/braille.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/screen_model.h"

namespace kelvanor {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;

// One graphics screen to paint cells of; pixels are given relative to the
// cell under test.
class BrailleCell : public ::testing::Test {
 protected:
  static constexpr int kRow = 7;
  static constexpr int kColumn = 12;

  void Fill(std::uint8_t colour) { pixels.assign(pixels.size(), colour); }
  void Set(int x, int y, std::uint8_t colour) {
    const int left = (kColumn - 1) * kCellWidth;
    const int top = (kRow - 1) * kCellHeight;
    pixels[(top + y) * kGraphicsWidth + left + x] = colour;
  }
  void HorizontalLine(int y, std::uint8_t colour) {
    for (int x = 0; x < kCellWidth; ++x) Set(x, y, colour);
  }
  void VerticalLine(int x, std::uint8_t colour) {
    for (int y = 0; y < kCellHeight; ++y) Set(x, y, colour);
  }
  CellLook Look() const { return BrailleOfCell(pixels, kRow, kColumn); }

  std::vector<std::uint8_t> pixels =
      std::vector<std::uint8_t>(kGraphicsWidth * kGraphicsHeight, kBlack);
};

TEST_F(BrailleCell, PlainCellIsABlankOnItsColour) {
  Fill(kBlue);
  EXPECT_EQ(Look(), (CellLook{U' ', kBlue, kBlue}));
}

// The dots of Unicode braille, numbered 1 to 8: 1, 2, 3, 7 down the left
// column, 4, 5, 6, 8 down the right one.
TEST_F(BrailleCell, EachFourByFourBlockLightsItsOwnDot) {
  struct Case {
    int x, y;
    char32_t expected;
  };
  const Case cases[] = {
      {0, 0, U'\u2801'},  {3, 3, U'\u2801'},  {0, 4, U'\u2802'},
      {2, 9, U'\u2804'},  {1, 12, U'\u2840'}, {3, 15, U'\u2840'},
      {4, 0, U'\u2808'},  {7, 7, U'\u2810'},  {5, 10, U'\u2820'},
      {4, 12, U'\u2880'}, {7, 15, U'\u2880'},
  };
  for (const Case& c : cases) {
    Fill(kBlue);
    Set(c.x, c.y, kWhite);
    EXPECT_EQ(Look(), (CellLook{c.expected, kWhite, kBlue}))
        << "pixel " << c.x << "," << c.y;
  }
}

TEST_F(BrailleCell, EveryHorizontalOnePixelLineShowsAsARowOfDots) {
  const char32_t rowDots[] = {0x09, 0x12, 0x24, 0xC0};
  for (int y = 0; y < kCellHeight; ++y) {
    Fill(kBlue);
    HorizontalLine(y, kWhite);
    EXPECT_EQ(Look(), (CellLook{U'\u2800' + rowDots[y / 4], kWhite, kBlue}))
        << "line at y " << y;
  }
}

TEST_F(BrailleCell, EveryVerticalOnePixelLineShowsAsAColumnOfDots) {
  const char32_t columnDots[] = {0x47, 0xB8};
  for (int x = 0; x < kCellWidth; ++x) {
    Fill(kBlue);
    VerticalLine(x, kWhite);
    EXPECT_EQ(Look(), (CellLook{U'\u2800' + columnDots[x / 4], kWhite, kBlue}))
        << "line at x " << x;
  }
}

TEST_F(BrailleCell, DiagonalLineLightsEveryDotItCrosses) {
  Fill(kBlue);
  for (int i = 0; i < kCellWidth; ++i) Set(i, i, kWhite);
  // Pixels (0,0)..(3,3) in dot 1, (4,4)..(7,7) in dot 5.
  EXPECT_EQ(Look(), (CellLook{U'\u2811', kWhite, kBlue}));
}

// The frame's top edge at y = 18 runs through text row 2 with two lines of
// black margin above it and the blue field below: the line must stay white
// rather than take the margin's colour.
TEST_F(BrailleCell, LineBetweenFieldAndMarginKeepsItsColour) {
  Fill(kBlue);
  HorizontalLine(0, kBlack);
  HorizontalLine(1, kBlack);
  HorizontalLine(2, kWhite);
  EXPECT_EQ(Look(), (CellLook{U'\u2809', kWhite, kBlue}));
}

TEST_F(BrailleCell, LineBetweenTwoAreasKeepsItsColour) {
  Fill(kBlack);
  VerticalLine(3, kWhite);
  for (int x = 4; x < kCellWidth; ++x) VerticalLine(x, kBlue);
  // Blue covers 64 pixels, black 48: blue is the field, and the white line
  // and the black pixels together light the left column.
  EXPECT_EQ(Look(), (CellLook{U'\u2847', kWhite, kBlue}));
}

TEST_F(BrailleCell, FieldIsTheMostFrequentColourAndTiesGoToTheLowerNumber) {
  Fill(kYellow);
  for (int y = 0; y < kCellHeight / 2; ++y) HorizontalLine(y, kBlue);
  EXPECT_EQ(Look().background, kBlue);
  HorizontalLine(kCellHeight / 2, kBlue);
  EXPECT_EQ(Look().background, kBlue);
  HorizontalLine(0, kYellow);
  HorizontalLine(1, kYellow);
  EXPECT_EQ(Look().background, kYellow);
}

TEST(BrailleOfCell, ReadsThePixelsOfTheCellAsked) {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, kBlue);
  pixels.back() = kWhite;  // bottom-right pixel of row 30, column 80
  EXPECT_EQ(BrailleOfCell(pixels, kGraphicsRows, kTextColumns),
            (CellLook{U'\u2880', kWhite, kBlue}));
  EXPECT_EQ(BrailleOfCell(pixels, kGraphicsRows, kTextColumns - 1),
            (CellLook{U' ', kBlue, kBlue}));
  EXPECT_EQ(BrailleOfCell(pixels, kGraphicsRows - 1, kTextColumns),
            (CellLook{U' ', kBlue, kBlue}));
}

// At scale s each terminal cell covers 8 / s x 16 / s pixels and each dot
// 4 / s pixels each way: 2 x 2 at scale 2, one pixel at scale 4.
TEST(BrailleOfScaledCell, EachDotCoversItsShareOfTheScaledCell) {
  struct Case {
    int scale, x, y, row, column;
    char32_t expected;
  };
  const Case cases[] = {
      {2, 8, 16, 2, 2, U'\u2801'},       {2, 9, 17, 2, 2, U'\u2801'},
      {2, 10, 16, 2, 2, U'\u2808'},      {2, 11, 23, 2, 2, U'\u2880'},
      {2, 639, 479, 59, 159, U'\u2880'}, {4, 1, 2, 0, 0, U'\u2820'},
      {4, 3, 3, 0, 1, U'\u2880'},        {3, 2, 2, 0, 1, U'\u2804'},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, kBlue);
    pixels[c.y * kGraphicsWidth + c.x] = kWhite;
    EXPECT_EQ(BrailleOfScaledCell(pixels, c.scale, c.row, c.column),
              (CellLook{c.expected, kWhite, kBlue}))
        << "scale " << c.scale << ", pixel " << c.x << "," << c.y;
  }
}

// Whatever the scale, even where dots do not divide the pixels evenly, a
// line one pixel wide shows: as lit dots, or where it fills a whole cell
// (above scale 4), as the cell's colour.
TEST(BrailleOfScaledCell, NoOnePixelLineVanishesAtAnyScale) {
  for (int scale = 1; scale <= 6; ++scale) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, kBlue);
      for (int y = 0; y < kGraphicsHeight; ++y) {
        pixels[y * kGraphicsWidth + x] = kWhite;
      }
      bool lit = false;
      for (int column = 0; column < kTextColumns * scale; ++column) {
        const CellLook look = BrailleOfScaledCell(pixels, scale, 0, column);
        lit = lit || look.character != U' ' || look.background == kWhite;
      }
      ASSERT_TRUE(lit) << "scale " << scale << ", line at x " << x;
    }
  }
}

}  // namespace
}  // namespace kelvanor
