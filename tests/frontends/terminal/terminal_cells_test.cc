/*
 * Checks the way from a ScreenModel to characters in a terminal. LayoutSymbols picks a scale and
 * position, or nothing when the screen does not fit, and DrawSymbols fills the cells for that
 * layout and places the cursor. The cells hold PC colours, which TerminalColoursOf maps to what a
 * terminal of a given colour count can show. SizeNoticeLines words the message for a terminal that
 * is too small.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen_model.h"
#include "frontends/terminal/cell_look.h"
#include "frontends/terminal/size_notice.h"
#include "frontends/terminal/symbol_screen.h"
#include "frontends/terminal/terminal_colours.h"

namespace kelvanor {
namespace {

// Cell (row, column), both from 1, of the screen in a terminal just large
// enough for it.
CellLook ShownCell(const ScreenModel& screen, int row, int column) {
  // The terminal has exactly the screen's size, so the scale is 1 and screen cells match drawn
  // cells one to one, as the index below needs.
  const auto layout = LayoutSymbols(screen, {kTextColumns, screen.rows()});
  return DrawSymbols(screen, *layout)
      .cells[(row - 1) * kTextColumns + column - 1];
}

// The foreground keeps all 16 colours, but a background of 8 or more shows as its dark partner: 9
// as 1, 15 as 7.
TEST(DrawSymbols, TextCellShowsItsCodePage437CharacterInShownColours) {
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
    EXPECT_EQ(ShownCell(screen, 25, 80), c.expected)
        << "byte " << int{c.cell.character};
  }
}

// The pixels under the text have colour 1, yet the background expected is 0: text hides the pixels
// of its cell.
TEST(DrawSymbols, GraphicsCellWithTextShowsItsCharacterOnBlack) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  screen.SetGraphicsText(30, 80, {true, 234, 14});
  EXPECT_EQ(ShownCell(screen, 30, 80), (CellLook{U'\u03A9', 14, 0}));
}

// A cell without dots is a blank, so that the text copied from the terminal
// holds spaces.
TEST(DrawSymbols, GraphicsCellWithoutTextShowsItsPixelsAsBraille) {
  // A cell is 8 x 16 pixels and a braille character 2 x 4 dots, so a dot stands for 4 x 4 pixels,
  // and one pixel off the background is enough to set it. U+2801 is the top-left dot alone.
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  screen.SetPixel(8, 16, 15);  // top-left pixel of row 2, column 2
  EXPECT_EQ(ShownCell(screen, 2, 2), (CellLook{U'\u2801', 15, 1}));
  EXPECT_EQ(ShownCell(screen, 1, 1), (CellLook{U' ', 1, 1}));
}

// Text stays at scale 1 even in 300 x 100; graphics grow only when both sides allow it, so 159 x
// 59 stays at 1 and 400 x 60 at 2. Spare space is halved, rounding down: (59 - 30) / 2 = 14 rows
// above and (159 - 80) / 2 = 39 columns to the left.
TEST(LayoutSymbols, CentresEachScreenAtTheLargestWholeScaleThatFits) {
  struct Case {
    ScreenMode mode;
    TerminalSize size;
    SymbolLayout expected;
  };
  const Case cases[] = {
      {ScreenMode::kText, {80, 25}, {1, 0, 0, 25, 80}},
      {ScreenMode::kText, {100, 40}, {1, 7, 10, 25, 80}},
      {ScreenMode::kText, {300, 100}, {1, 37, 110, 25, 80}},
      {ScreenMode::kGraphics, {80, 30}, {1, 0, 0, 30, 80}},
      {ScreenMode::kGraphics, {159, 59}, {1, 14, 39, 30, 80}},
      {ScreenMode::kGraphics, {160, 60}, {2, 0, 0, 60, 160}},
      {ScreenMode::kGraphics, {170, 65}, {2, 2, 5, 60, 160}},
      {ScreenMode::kGraphics, {400, 60}, {2, 0, 120, 60, 160}},
      {ScreenMode::kGraphics, {240, 90}, {3, 0, 0, 90, 240}},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    screen.SetMode(c.mode);
    EXPECT_EQ(LayoutSymbols(screen, c.size), c.expected)
        << c.size.columns << " x " << c.size.rows;
  }
}

// One column or one row too few already gives an empty result, so it must be tested before it is
// dereferenced.
TEST(LayoutSymbols, GivesNothingWhenTheScreenDoesNotFit) {
  ScreenModel screen;
  EXPECT_FALSE(LayoutSymbols(screen, {79, 25}));
  screen.SetMode(ScreenMode::kGraphics);
  EXPECT_FALSE(LayoutSymbols(screen, {80, 29}));
}

// The characters of terminal row `row` (from 0) of a drawn screen.
std::u32string RowText(const SymbolScreen& shown, const SymbolLayout& layout,
                       int row) {
  std::u32string text;
  for (int column = 0; column < layout.columns; ++column) {
    text += shown.cells[row * layout.columns + column].character;
  }
  return text;
}

// The cast is needed because char may be signed and the braces refuse a narrowing conversion.
void Write(ScreenModel& screen, int row, int column, std::string_view text) {
  for (const char c : text) {
    screen.SetGraphicsText(row, column++,
                           {true, static_cast<std::uint8_t>(c), 15});
  }
}

TEST(DrawSymbols, ScaledTextsStayWordsCentredOnTheMiddleRowOfTheirCells) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(1);
  Write(screen, 5, 3, "R1");
  // The single blank stays inside "1.8 K", while the three blanks after it part it from "uf", so
  // the two are centred separately.
  Write(screen, 16, 3, " 1.8 K   uf");
  for (int scale : {2, 3}) {
    const SymbolLayout layout{scale, 0, 0, 30 * scale, 80 * scale};
    const SymbolScreen shown = DrawSymbols(screen, layout);
    const int middle = (scale - 1) / 2;
    const std::u32string label = RowText(shown, layout, 4 * scale + middle);
    // "R1" takes columns 3 and 4: 2 * scale terminal columns from
    // 2 * scale, with the text in their middle.
    EXPECT_EQ(label.substr(2 * scale + (scale - 1), 2), U"R1")
        << "scale " << scale;
    const std::u32string panel = RowText(shown, layout, 15 * scale + middle);
    // Three screen columns lie before the value, and its 5 characters leave 5 * (scale - 1) of
    // their columns spare, half of them in front: it starts at 6 + 2 = 8 at scale 2 and at 9 + 5 =
    // 14 at scale 3.
    const int valueStart = 3 * scale + 5 * (scale - 1) / 2;
    EXPECT_EQ(panel.substr(valueStart, 5), U"1.8 K") << "scale " << scale;
    const int unitStart = 11 * scale + 2 * (scale - 1) / 2;
    EXPECT_EQ(panel.substr(unitStart, 2), U"uf") << "scale " << scale;
    // The other rows of the texts' cells are blanks on black.
    const CellLook blank{U' ', 15, 0};
    EXPECT_EQ(shown.cells[(4 * scale + (middle + 1) % scale) * layout.columns +
                          2 * scale],
              blank);
  }
}

// Scaling the cursor's own column would give 24 * 2 = 48, three columns beyond the end of the
// centred text.
TEST(DrawSymbols, TheCursorFollowsTheTextBeforeIt) {
  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  Write(screen, 30, 20, "MENU.");
  screen.SetCursor(30, 25);
  const SymbolLayout layout{2, 0, 0, 60, 160};
  const SymbolScreen shown = DrawSymbols(screen, layout);
  EXPECT_EQ(shown.cursorRow, 58);
  // "MENU." starts at 2 * 19 + 5 / 2 and the cursor stands after it.
  EXPECT_EQ(shown.cursorColumn, 38 + 2 + 5);
}

TEST(DrawSymbols, TextScreenStandsInItsCellsWithItsCursor) {
  ScreenModel screen;
  screen.SetText(17, 44, {'7', 15, 1});
  screen.SetCursor(17, 45);
  const SymbolLayout layout = *LayoutSymbols(screen, {80, 25});
  const SymbolScreen shown = DrawSymbols(screen, layout);
  EXPECT_EQ(shown.cells[16 * 80 + 43], (CellLook{U'7', 15, 1}));
  EXPECT_EQ(shown.cursorRow, 16);
  EXPECT_EQ(shown.cursorColumn, 44);
}

// The value is not interpreted: "0" turns colours off just as "1" does.
TEST(ColoursWanted, NoColorSetAndNotEmptyTurnsColoursOff) {
  EXPECT_TRUE(ColoursWanted(nullptr));
  EXPECT_TRUE(ColoursWanted(""));
  EXPECT_FALSE(ColoursWanted("1"));
  EXPECT_FALSE(ColoursWanted("0"));
}

// The PC has blue in bit 0 and red in bit 2, ANSI the other way round, and bit 3 stays as
// brightness: PC 1 becomes 4, and PC 9 becomes 12.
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

// Bit 3 of the foreground turns into bold and that of the background is dropped: 14 on 9 becomes 6
// on 1, which swaps to 3 on 4.
TEST(TerminalColoursOf, EightColoursShowBrightForegroundsBold) {
  struct Case {
    std::uint8_t foreground, background;
    TerminalColours expected;
  };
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

// A colour count of 0 leaves only attributes: bright white on blue needs both bold and reverse,
// grey on black neither.
TEST(TerminalColoursOf, WithoutColoursAColouredBackgroundIsReversed) {
  EXPECT_TRUE(TerminalColoursOf(15, 1, 0).reverse);
  EXPECT_TRUE(TerminalColoursOf(15, 1, 0).bold);
  EXPECT_FALSE(TerminalColoursOf(7, 0, 0).reverse);
  EXPECT_FALSE(TerminalColoursOf(7, 0, 0).bold);
}

// Undoes the line breaks, so that a test can compare the whole notice wherever it was broken.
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
  EXPECT_FALSE(Fits({80, 25}, {80, 30}));
}

// The notice is 66 characters long, so 70 columns hold it. In the second case only the rows are
// too few.
TEST(SizeNotice, NamesBothSizesOnOneLineWhenItFits) {
  EXPECT_EQ(SizeNoticeLines({70, 20}, {80, 25}),
            std::vector<std::string>{"kelvanor needs a terminal of at least "
                                     "80 x 25; this one is 70 x 20"});
  EXPECT_EQ(Joined(SizeNoticeLines({100, 25}, {80, 30})),
            "kelvanor needs a terminal of at least 80 x 30; this one is "
            "100 x 25");
}

// Joining the lines shows that no word is lost, even at 12 columns. At 60 the first line ends
// after "is", at 58 characters, and the size moves down whole.
TEST(SizeNotice, BreaksBetweenWordsAndKeepsEachSizeWhole) {
  for (int columns : {60, 30, 12}) {
    const auto lines = SizeNoticeLines({columns, 20}, {80, 25});
    EXPECT_EQ(Joined(lines),
              "kelvanor needs a terminal of at least 80 x 25; this one is " +
                  std::to_string(columns) + " x 20");
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << line;
    }
  }
  EXPECT_EQ(SizeNoticeLines({60, 20}, {80, 25}).back(), "60 x 20");
}

}  // namespace
}  // namespace kelvanor
