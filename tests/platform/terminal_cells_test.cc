/*
 * Checks how the PC screen model is turned into what a text terminal can show. Cells set in a
 * ScreenModel go through LookOfCell to a character and two PC colours, and TerminalColoursOf then
 * fits such colours to terminals with 256, 16, 8 or no colours. The last tests cover the notice
 * for a terminal that is too small, where Joined undoes the line breaks so that wording and
 * wrapping can be checked apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/screen_model.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_colours.h"

namespace kelvanor {
namespace {

TEST(LookOfCell, TextCellShowsItsCodePage437CharacterInShownColours) {
  struct Case {
    TextCell cell;
    CellLook expected;
  };
  const Case cases[] = {
      {{205, 14, 9}, {U'\u2550', 14, 1}},  // double horizontal, bg 9 as 1
      {{186, 14, 9}, {U'\u2551', 14, 1}}, {{201, 14, 1}, {U'\u2554', 14, 1}},
      {{234, 15, 1}, {U'\u03A9', 15, 1}},  // the ohm sign
      {{'Q', 15, 1}, {U'Q', 15, 1}},      {{' ', 0, 15}, {U' ', 0, 7}},
      {{0, 7, 0}, {U' ', 7, 0}},  // the PC shows the byte 0 blank
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    screen.SetText(25, 80, c.cell);
    EXPECT_EQ(LookOfCell(screen, 25, 80), c.expected)
        << "byte " << int{c.cell.character};
  }
}

TEST(LookOfCell, GraphicsCellWithTextShowsItsCharacterOnBlack) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  // Text wins over pixels and brings its own black background: the screen is cleared to colour 1,
  // yet the cell's background must be 0.
  screen.SetGraphicsText(30, 80, {true, 234, 14});
  EXPECT_EQ(LookOfCell(screen, 30, 80), (CellLook{U'\u03A9', 14, 0}));
}

TEST(LookOfCell, GraphicsCellWithoutTextShowsItsPixelsAsBraille) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  // Cells are 8 x 16 pixels and count from 1, so x = (2 - 1) * 8 and y = (2 - 1) * 16. The
  // top-left braille dot is bit 0, hence U+2800 + 1 below.
  screen.SetPixel(8, 16, 15);  // top-left pixel of row 2, column 2
  EXPECT_EQ(LookOfCell(screen, 2, 2), (CellLook{U'\u2801', 15, 1}));
  EXPECT_EQ(LookOfCell(screen, 1, 1), (CellLook{U'\u2800', 1, 1}));
}

TEST(ColoursWanted, NoColorSetAndNotEmptyTurnsColoursOff) {
  EXPECT_TRUE(ColoursWanted(nullptr));
  EXPECT_TRUE(ColoursWanted(""));
  EXPECT_FALSE(ColoursWanted("1"));
  // The value is not read as a yes or no: "0" turns colours off just as "1" does.
  EXPECT_FALSE(ColoursWanted("0"));
}

// The PC has blue in bit 0 and red in bit 2, ANSI the reverse; green and the bright bit keep their
// places. Light blue 9 (1001) thus becomes 12 (1100).
TEST(TerminalColoursOf, SixteenColoursSwapRedAndBlueOfEveryPcColour) {
  const short ansiOfPc[16] = {0, 4,  2,  6,  1, 5,  3,  7,
                              8, 12, 10, 14, 9, 13, 11, 15};
  for (int colourCount : {16, 256}) {
    for (std::uint8_t pc = 0; pc < 16; ++pc) {
      const TerminalColours shown = TerminalColoursOf(pc, pc, colourCount);
      EXPECT_EQ(shown, (TerminalColours{ansiOfPc[pc], ansiOfPc[pc]}))
          << "PC colour " << int{pc} << " of " << colourCount;
    }
  }
}

TEST(TerminalColoursOf, EightColoursShowBrightForegroundsBold) {
  struct Case {
    std::uint8_t foreground, background;
    TerminalColours expected;
  };
  // Bit 3 of the foreground becomes bold and bit 3 of the background is dropped. Yellow 14 is 6
  // plus bright, and 6 swaps to 3 with bold; background 9 is cut to 1, which swaps to 4.
  const Case cases[] = {
      {15, 1, {7, 4, true, false}},  // bright white on blue
      {14, 9, {3, 4, true, false}},  // yellow on light blue
      {9, 0, {4, 0, true, false}},   // light blue
      {1, 3, {4, 6, false, false}},  // blue on cyan
      {7, 0, {7, 0, false, false}},
      {8, 4, {0, 1, true, false}},  // dark grey on red
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColoursOf(c.foreground, c.background, 8), c.expected)
        << int{c.foreground} << " on " << int{c.background};
  }
}

TEST(TerminalColoursOf, WithoutColoursAColouredBackgroundIsReversed) {
  EXPECT_TRUE(TerminalColoursOf(15, 1, 0).reverse);
  EXPECT_TRUE(TerminalColoursOf(15, 1, 0).bold);
  EXPECT_FALSE(TerminalColoursOf(7, 0, 0).reverse);
  EXPECT_FALSE(TerminalColoursOf(7, 0, 0).bold);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : " ") + line;
  return text;
}

TEST(SizeNotice, FitsOnlyWhenBothSidesAreLargeEnough) {
  const TerminalSize text{80, 25};
  EXPECT_TRUE(Fits({80, 25}, text));
  EXPECT_TRUE(Fits({200, 60}, text));
  EXPECT_FALSE(Fits({79, 25}, text));
  EXPECT_FALSE(Fits({80, 24}, text));
  // Too low by five rows, though the width is exactly enough.
  EXPECT_FALSE(Fits({80, 25}, {80, 30}));
}

TEST(SizeNotice, NamesBothSizesOnOneLineWhenItFits) {
  EXPECT_EQ(SizeNoticeLines({70, 20}, {80, 25}),
            std::vector<std::string>{"kelvanor needs a terminal of at least "
                                     "80 x 25; this one is 70 x 20"});
  EXPECT_EQ(Joined(SizeNoticeLines({100, 25}, {80, 30})),
            "kelvanor needs a terminal of at least 80 x 30; this one is "
            "100 x 25");
}

TEST(SizeNotice, BreaksBetweenWordsAndKeepsEachSizeWhole) {
  // Even 12 columns hold the longest unbreakable pieces, "kelvanor" and "80 x 25;", at 8
  // characters each.
  for (int columns : {60, 30, 12}) {
    const auto lines = SizeNoticeLines({columns, 20}, {80, 25});
    EXPECT_EQ(Joined(lines),
              "kelvanor needs a terminal of at least 80 x 25; this one is " +
                  std::to_string(columns) + " x 20");
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << line;
    }
  }
  // The words up to "is" take 58 columns; the size would make it 66, over the 60 available, so it
  // moves down as one piece.
  EXPECT_EQ(SizeNoticeLines({60, 20}, {80, 25}).back(), "60 x 20");
}

}  // namespace
}  // namespace kelvanor
