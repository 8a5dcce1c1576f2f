/*
 * Checks turtle strings in two stages: parsing a string into relative moves, and drawing those
 * moves from the painter's pen. Drawing starts wherever the last point, line or string left the
 * pen, so the order of calls decides the picture. Pixel counts show that a move does not draw
 * outside its path.
 */
#include "graphics/turtle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/painter.h"
#include "graphics_fixture.h"

namespace kelvanor::testing {
namespace {

struct ParseCase {
  const char* commands;
  // Moves are x then y, with y growing downwards, so "U80" is {0, -80}.
  std::vector<TurtleMove> moves;
};

void PrintTo(const ParseCase& parse, std::ostream* out) {
  *out << '"' << parse.commands << '"';
}

class TurtleParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TurtleParseTest, EachLetterMovesByItsCountOnEveryAxisItNames) {
  const auto parsed = ParseTurtleString(GetParam().commands);
  // Stops before the empty optional would be dereferenced.
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    SevenCommands, TurtleParseTest,
    ::testing::Values(ParseCase{"U80", {{0, -80}}},
                      ParseCase{"D105", {{0, 105}}},
                      ParseCase{"L13", {{-13, 0}}}, ParseCase{"R2", {{2, 0}}},
                      ParseCase{"E5", {{5, -5}}}, ParseCase{"F10", {{10, 10}}},
                      ParseCase{"G21", {{-21, 21}}},
                      ParseCase{"D10R25U10", {{0, 10}, {25, 0}, {0, -10}}},
                      ParseCase{"R0", {{0, 0}}}, ParseCase{"", {}}));

TEST(TurtleParse, RefusesAnythingButLettersWithCounts) {
  // Blanks, signs, separators, small letters and a missing count are refused. So is 40000,
  // although it would fit an int.
  for (const char* commands : {"X5", "R", "r5", "R-5", "R+5", "R5 ", " R5",
                               "R5,D5", "H3", "R99999999999", "R40000"}) {
    EXPECT_FALSE(ParseTurtleString(commands).has_value()) << commands;
  }
}

class TurtleDrawingTest : public GraphicsTest {
 protected:
  TurtleDrawingTest() { painter = dialogue.console.EnterGraphicsScreen(); }
  void ExpectPen(int x, int y) const {
    EXPECT_EQ(painter.state().penX, x);
    EXPECT_EQ(painter.state().penY, y);
  }
};

TEST_F(TurtleDrawingTest, StringContinuesFromTheEndOfALine) {
  painter.DrawLine(250, 115, 250, 150);
  painter.RunTurtle("F5");
  ExpectPen(255, 155);
  for (int step = 0; step <= 5; ++step) {
    EXPECT_EQ(Pixel(250 + step, 150 + step), kWhite) << step;
  }
  painter.RunTurtle("G10");
  ExpectPen(245, 165);
  EXPECT_EQ(Pixel(250, 160), kWhite);
  // The line covers 36 pixels, rows 115 to 150. Each string adds only its count, as it starts on a
  // pixel already drawn.
  EXPECT_EQ(PixelsOf(kWhite).size(), 36u + 5u + 10u);
}

TEST_F(TurtleDrawingTest, StringsContinueFromAPointAndFromEachOther) {
  painter.PlotPoint(175, 115);
  painter.RunTurtle("U80");
  ExpectPen(175, 35);
  painter.RunTurtle("R90");
  ExpectPen(265, 35);
  painter.RunTurtle("E5");
  ExpectPen(270, 30);
  EXPECT_EQ(Pixel(175, 75), kWhite);
  EXPECT_EQ(Pixel(220, 35), kWhite);
  EXPECT_EQ(Pixel(268, 32), kWhite);
  // "U80" covers 81 pixels including the plotted point; the other two add 90 and 5.
  EXPECT_EQ(PixelsOf(kWhite).size(), 81u + 90u + 5u);
}

TEST_F(TurtleDrawingTest, SeveralCommandsInOneStringDrawAClosedPath) {
  painter.PlotPoint(438, 295);
  painter.RunTurtle("D10R25U10L25");
  ExpectPen(438, 295);
  // The last step lands on the starting point, so pixels equal steps: 70.
  EXPECT_EQ(PixelsOf(kWhite).size(), 2u * (10 + 25));
}

TEST_F(TurtleDrawingTest, ARefusedStringDrawsNothingAndKeepsThePen) {
  painter.PlotPoint(100, 100);
  // "R10" alone would be valid, so the whole string must be parsed before anything is drawn. The
  // one pixel is the plotted point.
  painter.RunTurtle("R10X5");
  ExpectPen(100, 100);
  EXPECT_EQ(PixelsOf(kWhite).size(), 1u);
}

}  // namespace
}  // namespace kelvanor::testing
