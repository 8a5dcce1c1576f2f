#include "response/response_screen.h"

#include <gtest/gtest.h>

#include "console/palette.h"
#include "dialogue.h"
#include "response_fixture.h"

namespace kelvanor {
namespace {

using testing::AnalysisOf;
using testing::Dialogue;
using testing::PointsOf;
using testing::ShippedDesign;

// The chosen parts' curve is drawn last, so every one of its points shows
// in its colour; the texts stand on the grid in theirs.
TEST(ResponseScreenTest, DrawsTheLayoutOnTheGraphicsScreen) {
  const FilterDesign design = ShippedDesign(FilterOrder::kSecond, 4700, 5);
  const ResponsePlot plot = LayOutResponse(design, AnalysisOf(design));
  Dialogue dialogue;
  DrawResponsePlot(dialogue.console, plot);
  const ScreenModel& screen = dialogue.screen();
  ASSERT_EQ(screen.mode(), ScreenMode::kGraphics);
  const auto chosen = PointsOf(plot, PlotLineRole::kChosenCurve);
  ASSERT_FALSE(chosen.empty());
  for (const PlotPoint& point : chosen) {
    EXPECT_EQ(screen.PixelAt(point.x, point.y), kLightGreen)
        << point.x << "," << point.y;
  }
  for (const PlotText& text : plot.texts) {
    // The legend's strokes are code page 437; the dump is UTF-8.
    if (text.text.find('\xC4') == std::string::npos) {
      EXPECT_EQ(GraphicsTextOf(screen, text.row, text.column,
                               static_cast<int>(text.text.size())),
                text.text);
    }
    EXPECT_EQ(screen.GraphicsTextAt(text.row, text.column).colour, text.colour)
        << text.text;
  }
  EXPECT_EQ(GraphicsTextOf(screen, 1, 17, 47),
            "VORN - SECOND ORDER HIGH-PASS FILTER - RESPONSE");
  EXPECT_EQ(screen.GraphicsTextAt(1, 17).colour, kYellow);
}

TEST(ResponseScreenTest, WaitsForAnyKeyOnTheResponse) {
  const FilterDesign design = ShippedDesign(FilterOrder::kFirst, 1000, 5);
  Dialogue dialogue;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(GraphicsTextOf(screen, 30, 21, 39),
              "Press any key to return to the results.");
    EXPECT_FALSE(screen.cursorVisible());
  });
  dialogue.keys.Type("q");
  EXPECT_EQ(dialogue.Run([&] { ShowResponseScreen(dialogue.console, design); }),
            -1);
  EXPECT_EQ(dialogue.keys.keysRead(), 1);
}

}  // namespace
}  // namespace kelvanor
