/*
 * Checks the painter's points, lines, boxes, circles and flood fills, and the console's labels, by
 * what they leave in the framebuffer. The fixture enters the graphics screen and keeps the painter
 * this returns; the tests draw through it, then read the same screen back as pixel lists, single
 * pixels or character cells. The pen is shared state that painter calls move and printing leaves
 * alone, so many tests end by looking at it. Flood fills are compared pixel by pixel with an
 * independent search.
 */
#include "graphics/painter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace kelvanor::testing {
namespace {

using ::testing::UnorderedElementsAreArray;

constexpr std::size_t kScreenPixels = kGraphicsWidth * kGraphicsHeight;

class PrimitivesTest : public GraphicsTest {
 protected:
  // Entering graphics brings a fresh framebuffer, so the painter built by the base fixture has to
  // be replaced or its drawing would miss the screen the tests read.
  PrimitivesTest() { painter = dialogue.console.EnterGraphicsScreen(); }

  void ExpectPen(int x, int y) const {
    EXPECT_EQ(painter.state().penX, x);
    EXPECT_EQ(painter.state().penY, y);
  }
  // The pixels a drawing must consist of, from a picture of '#' and '.'
  // whose top left corner lies at (left, top).
  static std::vector<std::string> PixelsOfPicture(
      int left, int top, const std::vector<std::string>& rows) {
    std::vector<std::string> pixels;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
      for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
        // With left 8 and top 10, a '#' in row 3, column 4 becomes "12,13", the text form that
        // PixelsOf gives.
        if (rows[y][x] == '#') {
          pixels.push_back(std::to_string(left + x) + "," +
                           std::to_string(top + y));
        }
      }
    }
    return pixels;
  }
};

TEST_F(PrimitivesTest, EnteringTheGraphicsScreenBlanksItInWhite) {
  // Colour and pixels are changed first, so that the second entry has something to reset.
  painter.SetColour(4);
  painter.DrawLine(0, 0, 639, 479);
  painter = dialogue.console.EnterGraphicsScreen();
  EXPECT_EQ(dialogue.screen().mode(), ScreenMode::kGraphics);
  EXPECT_EQ(PixelsOf(kBlack).size(), kScreenPixels);
  EXPECT_EQ(painter.state().currentColour, kWhite);
  EXPECT_EQ(dialogue.console.foreground(), kWhite);
}

struct StraightLine {
  int x1, y1, x2, y2;
  int stepX, stepY;  // from one pixel of the line to the next
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it instead of
// dumping its bytes.
void PrintTo(const StraightLine& line, std::ostream* out) {
  *out << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", "
       << line.y2 << ")";
}

// PrimitivesTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StraightLineTest : public PrimitivesTest,
                         public ::testing::WithParamInterface<StraightLine> {};

// Horizontal, vertical and 45-degree lines are exact: every pixel from one
// end to the other, both ends included, and nothing else.
TEST_P(StraightLineTest, DrawsEveryPixelBetweenAndIncludingTheEnds) {
  const StraightLine line = GetParam();
  painter.DrawLine(line.x1, line.y1, line.x2, line.y2);
  std::vector<std::string> expected;
  // The loop ends only on meeting the far end exactly, so a case's step must lead there: (265, 35)
  // to (270, 30) by (1, -1) gives six pixels. The case with step (0, 0) stops at once and expects
  // a single pixel.
  for (int x = line.x1, y = line.y1;; x += line.stepX, y += line.stepY) {
    expected.push_back(std::to_string(x) + "," + std::to_string(y));
    if (x == line.x2 && y == line.y2) break;
  }
  EXPECT_THAT(PixelsOf(kWhite), UnorderedElementsAreArray(expected));
  ExpectPen(line.x2, line.y2);
}

INSTANTIATE_TEST_SUITE_P(
    AllDirections, StraightLineTest,
    ::testing::Values(StraightLine{390, 147, 480, 147, 1, 0},
                      StraightLine{330, 245, 273, 245, -1, 0},
                      StraightLine{319, 95, 319, 190, 0, 1},
                      StraightLine{425, 245, 425, 147, 0, -1},
                      StraightLine{265, 35, 270, 30, 1, -1},
                      StraightLine{255, 155, 245, 165, -1, 1},
                      StraightLine{250, 150, 255, 155, 1, 1},
                      StraightLine{10, 20, 0, 10, -1, -1},
                      StraightLine{7, 7, 7, 7, 0, 0}));

struct SlopedLine {
  int x1, y1, x2, y2;
};

void PrintTo(const SlopedLine& line, std::ostream* out) {
  *out << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", "
       << line.y2 << ")";
}

class SlopedLineTest : public PrimitivesTest,
                       public ::testing::WithParamInterface<SlopedLine> {};

// Any other line has one pixel per step along its longer axis, each within
// half a pixel of the true line, from one end point to the other.
TEST_P(SlopedLineTest, StepsAlongTheLongerAxisCloseToTheTrueLine) {
  const SlopedLine line = GetParam();
  painter.DrawLine(line.x1, line.y1, line.x2, line.y2);
  const int dx = line.x2 - line.x1;
  const int dy = line.y2 - line.y1;
  // Picks the axis that advances by one per pixel; ties go to x. From (319, 95) to (390, 147) the
  // differences are 71 and 52, so x leads and 72 pixels are due.
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const std::vector<std::string> drawn = PixelsOf(kWhite);
  EXPECT_EQ(static_cast<int>(drawn.size()),
            std::max(std::abs(dx), std::abs(dy)) + 1);
  EXPECT_EQ(Pixel(line.x1, line.y1), kWhite);
  EXPECT_EQ(Pixel(line.x2, line.y2), kWhite);
  for (const std::string& pixel : drawn) {
    // stoi stops at the comma, so "360,125" yields 360 here.
    const int x = std::stoi(pixel);
    const int y = std::stoi(pixel.substr(pixel.find(',') + 1));
    // The distance is measured along the shorter axis. At x = 360 on the first case the true y is
    // 95 + 52 * 41 / 71, about 125.03, so pixel row 125 is 0.03 off. The cast keeps the division
    // from truncating, and the divisor is nonzero as long as the two ends differ.
    const double distance =
        alongX ? std::abs(line.y1 + dy * double(x - line.x1) / dx - y)
               : std::abs(line.x1 + dx * double(y - line.y1) / dy - x);
    EXPECT_LE(distance, 0.5) << pixel;
  }
  ExpectPen(line.x2, line.y2);
}

INSTANTIATE_TEST_SUITE_P(OpAmpSides, SlopedLineTest,
                         ::testing::Values(SlopedLine{319, 95, 390, 147},
                                           SlopedLine{319, 190, 390, 147},
                                           SlopedLine{390, 147, 319, 95},
                                           SlopedLine{100, 100, 110, 140}));

// The sloping sides of the op-amp cross the supply leads where the leads
// end, so lead and side meet pixel to pixel.
TEST_F(PrimitivesTest, OpAmpSidesCrossTheSupplyLeadColumnWhereTheLeadsEnd) {
  // At column 360 the true sides lie at about y = 125.03 and y = 165.17, which round to rows 125
  // and 165. The rows just outside them must stay black.
  painter.DrawLine(319, 95, 390, 147);
  painter.DrawLine(319, 190, 390, 147);
  EXPECT_EQ(Pixel(360, 125), kWhite);
  EXPECT_EQ(Pixel(360, 165), kWhite);
  EXPECT_EQ(Pixel(360, 124), kBlack);
  EXPECT_EQ(Pixel(360, 166), kBlack);
}

TEST_F(PrimitivesTest, LinesOffTheScreenDrawOnlyTheirVisiblePart) {
  painter.DrawLine(-5, 3, 4, 3);
  // The point after (638, 479) would be (639, 480), below the last row, so four pixels remain. The
  // pen still goes to the requested end, not to the last visible pixel.
  painter.DrawLine(635, 476, 645, 486);
  EXPECT_THAT(PixelsOf(kWhite),
              UnorderedElementsAreArray<std::string>(
                  {"0,3", "1,3", "2,3", "3,3", "4,3", "635,476", "636,477",
                   "637,478", "638,479"}));
  ExpectPen(645, 486);
}

TEST_F(PrimitivesTest, PointsAndLinesUseTheCurrentColour) {
  painter.SetColour(14);
  painter.PlotPoint(175, 115);
  painter.DrawLine(1, 1, 3, 1);
  EXPECT_EQ(Pixel(175, 115), 14);
  EXPECT_THAT(PixelsOf(14), UnorderedElementsAreArray<std::string>(
                                {"175,115", "1,1", "2,1", "3,1"}));
  ExpectPen(3, 1);
  // The line left the pen at (3, 1); plotting the same point again shows that a point moves it
  // too.
  painter.PlotPoint(175, 115);
  ExpectPen(175, 115);
}

TEST_F(PrimitivesTest, BoxOutlineDrawsFourSidesAndLeavesTheInside) {
  // The corners come right before left, so the box must not depend on their order. The pen ends on
  // the second corner as given, here the bottom left one.
  painter.DrawBoxOutline(12, 10, 8, 13);
  EXPECT_THAT(PixelsOf(kWhite),
              UnorderedElementsAreArray(PixelsOfPicture(8, 10,
                                                        {"#####",  //
                                                         "#...#",  //
                                                         "#...#",  //
                                                         "#####"})));
  ExpectPen(8, 13);
}

TEST_F(PrimitivesTest, CircleOfRadiusTwoIsRound) {
  // The picture's corner is the centre less the radius: 218 - 2 = 216 and 115 - 2 = 113. The pen
  // ends at the centre, not on the outline.
  painter.DrawCircle(218, 115, 2);
  EXPECT_THAT(PixelsOf(kWhite),
              UnorderedElementsAreArray(PixelsOfPicture(216, 113,
                                                        {".###.",  //
                                                         "#...#",  //
                                                         "#...#",  //
                                                         "#...#",  //
                                                         ".###."})));
  ExpectPen(218, 115);
}

TEST_F(PrimitivesTest, CircleOfRadiusThreeIsRound) {
  painter.DrawCircle(100, 115, 3);
  EXPECT_THAT(PixelsOf(kWhite),
              UnorderedElementsAreArray(PixelsOfPicture(97, 112,
                                                        {"..###..",  //
                                                         ".#...#.",  //
                                                         "#.....#",  //
                                                         "#.....#",  //
                                                         "#.....#",  //
                                                         ".#...#.",  //
                                                         "..###.."})));
  ExpectPen(100, 115);
}

// A larger circle shows the outline is a circle, not an ellipse: every
// pixel lies within half a pixel of the radius, and it is symmetric under
// exchanging the axes.
TEST_F(PrimitivesTest, LargerCircleStaysOnItsRadiusAndIsSymmetric) {
  painter.DrawCircle(300, 200, 40);
  for (const std::string& pixel : PixelsOf(kWhite)) {
    const int x = std::stoi(pixel) - 300;
    const int y = std::stoi(pixel.substr(pixel.find(',') + 1)) - 200;
    EXPECT_NEAR(std::hypot(x, y), 40, 0.75) << pixel;
    // Swaps the two offsets from the centre: (340, 200) has offsets (40, 0), so (300, 240) must be
    // drawn as well.
    EXPECT_EQ(Pixel(300 + y, 200 + x), kWhite) << pixel;
  }
  // The loop above would pass on an empty screen; these two points prove that the outline reaches
  // its full radius to the right and upwards.
  EXPECT_EQ(Pixel(340, 200), kWhite);
  EXPECT_EQ(Pixel(300, 160), kWhite);
}

class FloodFillTest : public PrimitivesTest {
 protected:
  // Fills and checks the result against the breadth-first oracle: reached
  // pixels take the fill colour, all others keep theirs.
  void ExpectFillMatchesOracle(int x, int y, std::uint8_t fillColour,
                               std::uint8_t borderColour) {
    const std::vector<std::uint8_t> before =
        dialogue.screen().framebuffer().pixels;
    // The oracle reads the live screen, so it has to run before the fill changes it.
    const std::vector<bool> reached =
        ReachableWithout(dialogue.screen(), x, y, borderColour);
    painter.FloodFill(x, y, fillColour, borderColour);
    std::vector<std::uint8_t> expected = before;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // The oracle's result and the framebuffer share one index per pixel, so no coordinates are
      // needed here.
      if (reached[i]) expected[i] = fillColour;
    }
    EXPECT_TRUE(dialogue.screen().framebuffer().pixels == expected);
    ExpectPen(x, y);
  }
};

TEST_F(FloodFillTest, FillsTheInsideOfAnOutlineAndKeepsTheOutline) {
  painter.DrawBoxOutline(1, 18, 638, 463);
  ExpectFillMatchesOracle(2, 19, kBlue, kWhite);
  EXPECT_EQ(Pixel(2, 19), kBlue);
  EXPECT_EQ(Pixel(637, 462), kBlue);
  EXPECT_EQ(Pixel(1, 18), kWhite);
  EXPECT_EQ(Pixel(0, 0), kBlack);
}

// Every pixel that is not of the border colour is filled, whatever its
// colour: the panel fill turns blue black.
TEST_F(FloodFillTest, FillsThroughPixelsOfOtherColours) {
  painter.DrawBoxOutline(8, 280, 195, 385);
  painter.SetColour(kBlue);
  // The seed (9, 281) is itself blue, being the first pixel of this diagonal.
  painter.DrawLine(9, 281, 194, 384);
  // This line cuts the inside in two, so a fill that stopped at blue would not get past x = 100.
  // Most of the panel is already black, the fill colour, and that must not stop the fill either.
  painter.DrawLine(100, 281, 100, 384);
  ExpectFillMatchesOracle(9, 281, kBlack, kWhite);
  EXPECT_EQ(Pixel(100, 300), kBlack);
  EXPECT_EQ(Pixel(194, 384), kBlack);
}

// Walls with gaps, pockets and overhangs make the fill turn back up and
// down its rows; the oracle says which pixels it must reach.
TEST_F(FloodFillTest, ReachesEveryCornerOfAWindingRegion) {
  painter.DrawBoxOutline(20, 20, 300, 200);
  // Walls stand 20 pixels apart and leave gaps by turns: the one at x = 40 runs from row 20 to 180
  // and is open below, the one at x = 60 from 40 to 200 and is open above. The way from the seed
  // therefore snakes through the columns.
  for (int x = 40; x < 300; x += 20) {
    const bool fromTop = (x / 20) % 2 == 0;
    painter.DrawLine(x, fromTop ? 20 : 40, x, fromTop ? 180 : 200);
    // A shelf that leaves seven free columns before the next wall.
    painter.DrawLine(x, 100, x + 12, 100);
    painter.DrawBoxOutline(x + 4, 60, x + 10, 70);  // a closed pocket
  }
  painter.DrawCircle(150, 150, 6);
  ExpectFillMatchesOracle(21, 21, kBlue, kWhite);
  // The corner diagonally opposite the seed, reached only after passing the last wall.
  EXPECT_EQ(Pixel(299, 199), kBlue);
  EXPECT_EQ(Pixel(46, 65), kBlack);    // inside a pocket
  EXPECT_EQ(Pixel(150, 150), kBlack);  // inside the circle
}

TEST_F(FloodFillTest, WithoutAnyBorderFillsTheWholeScreen) {
  // Nothing on the fresh screen is white, so only the screen's edges bound the fill.
  ExpectFillMatchesOracle(320, 240, kBlue, kWhite);
  EXPECT_EQ(PixelsOf(kBlue).size(), kScreenPixels);
}

TEST_F(FloodFillTest, SeedOnTheBorderFillsNothing) {
  painter.DrawBoxOutline(8, 280, 195, 385);
  const std::vector<std::uint8_t> before =
      dialogue.screen().framebuffer().pixels;
  // (8, 300) lies on the box's left side. Nothing is painted, yet the pen moves to the seed.
  painter.FloodFill(8, 300, kBlue, kWhite);
  EXPECT_TRUE(dialogue.screen().framebuffer().pixels == before);
  ExpectPen(8, 300);
}

TEST_F(PrimitivesTest, LabelOnTheFieldIsAGlyphInABlackBox) {
  painter.FloodFill(0, 0, kBlue, kWhite);
  // Rows and columns count from 1 and cells are 8 by 16 pixels, so this cell covers x 368 to 375
  // and y 160 to 175. Pixels 367 and 376 are its neighbours and stay blue. The cursor then stands
  // at the start of the next row.
  dialogue.console.PrintAt(11, 47, "4");
  EXPECT_TRUE(CellShows(11, 47, '4'));
  EXPECT_EQ(Pixel(367, 165), kBlue);
  EXPECT_EQ(Pixel(376, 165), kBlue);
  EXPECT_EQ(dialogue.console.screen().cursorRow(), 12);
  EXPECT_EQ(dialogue.console.screen().cursorColumn(), 1);
}

TEST_F(PrimitivesTest, LabelBlanksTheLineUnderItsCells) {
  painter.DrawLine(0, 168, 639, 168);
  // Row 11 covers y 160 to 175, so the line at 168 runs through both cells. CellShows wants every
  // pixel off the glyph black, so the line must be gone there, while x = 359 and 376 just beside
  // them keep it.
  dialogue.console.PrintAt(11, 46, "-4");
  EXPECT_TRUE(CellShows(11, 46, '-'));
  EXPECT_TRUE(CellShows(11, 47, '4'));
  EXPECT_EQ(Pixel(359, 168), kWhite);
  EXPECT_EQ(Pixel(376, 168), kWhite);
}

TEST_F(PrimitivesTest, LabelsTakeTheTextColourAndLeaveThePen) {
  painter.PlotPoint(5, 5);
  // The label's colour is set on the console and not through the painter.
  dialogue.console.SetTextColours(14, 0);
  dialogue.console.PrintAt(1, 3, "C1");
  EXPECT_TRUE(CellShows(1, 3, 'C', 14));
  EXPECT_TRUE(CellShows(1, 4, '1', 14));
  ExpectPen(5, 5);
}

// Rows 1 to 29 scroll on the graphics screen; row 30 stays where it is.
TEST_F(PrimitivesTest, PrintingOnTheLastRowsScrollsRowsOneToTwentyNine) {
  dialogue.console.PrintAt(2, 1, "R1");
  // Ending the line on row 30 moves rows 1 to 29 up by one: "R1" goes from row 2 to row 1 and row
  // 29 becomes blank. The cursor is left on row 29, not 30.
  dialogue.console.PrintAt(30, 1, "Press");
  EXPECT_TRUE(CellShows(1, 1, 'R'));
  EXPECT_TRUE(CellShows(2, 1, ' '));
  EXPECT_TRUE(CellShows(29, 1, ' '));
  EXPECT_TRUE(CellShows(30, 1, 'P'));
  EXPECT_EQ(dialogue.screen().cursorRow(), 29);
  EXPECT_EQ(dialogue.screen().cursorColumn(), 1);
}

TEST_F(PrimitivesTest, RepliesAreReadAndEchoedOnTheGraphicsGrid) {
  // The keys are queued before Run, so the reply is there when ReadReply asks for it.
  dialogue.keys.Type("ok\n");
  std::string reply;
  dialogue.Run([&] {
    reply = dialogue.console.ReadReply(30, 1, "Press <ENTER> to continue");
  });
  EXPECT_EQ(reply, "ok");
  // The prompt takes 25 columns, so the echo starts in column 26 and the whole text is 27 long.
  EXPECT_EQ(GraphicsTextOf(dialogue.screen(), 30, 1, 27),
            "Press <ENTER> to continueok");
  EXPECT_TRUE(CellShows(30, 26, 'o'));
  EXPECT_EQ(dialogue.screen().cursorRow(), 29);
}

}  // namespace
}  // namespace kelvanor::testing
