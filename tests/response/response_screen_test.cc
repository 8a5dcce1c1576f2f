/*
 * Checks the frequency-response screen on three levels: the laid-out plot against the framebuffer,
 * the framebuffer against the analysed -3 dB frequency, and the text rows that stand on the screen
 * while it waits for a key. The drawing tests call DrawResponsePlot on a Dialogue's console and
 * read the pixels afterwards. The others run ShowResponseScreen through Dialogue::Run with a Check
 * callback queued before the typed key, so that the callback sees the screen before that key ends
 * it. The expected noise is computed again with the analysis classes instead of being written down
 * as numbers.
 */
#include "response/response_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/cascade_noise.h"
#include "analysis/circuit_parts.h"
#include "analysis/op_amp_requirements.h"
#include "dialogue.h"
#include "graphics/palette.h"
#include "response/design_parts.h"
#include "response_fixture.h"

namespace kelvanor {
namespace {

using testing::AnalysisOf;
using testing::Dialogue;
using testing::ShippedDesign;
using S = PlotScale;

// The analysis result is handed on even when it holds a fault, which is how the damaged designs
// further down come to a plot without curves.
ResponsePlot PlotOf(const FilterDesign& design) {
  return LayOutResponsePlot(static_cast<int>(design.request.order),
                            design.request.cutoffHz, AnalysisOf(design));
}

// Boxes filled and outlined, the chosen parts' curve (drawn last) in its
// colour at every point, the texts on the grid in theirs.
TEST(ResponseScreenTest, DrawsThePlotOnTheGraphicsScreen) {
  const FilterDesign design = ShippedDesign(FilterOrder::kSecond, 4700, 5);
  const ResponsePlot plot = PlotOf(design);
  Dialogue dialogue;
  DrawResponsePlot(dialogue.console, plot);
  const ScreenModel& screen = dialogue.screen();
  ASSERT_EQ(screen.mode(), ScreenMode::kGraphics);
  ASSERT_FALSE(plot.boxes.empty());
  const PlotBox& frame = plot.boxes.front();
  EXPECT_EQ(screen.PixelAt(frame.topLeft.x, frame.bottomRight.y),
            frame.outline);
  EXPECT_EQ(screen.PixelAt(frame.topLeft.x + 2, frame.bottomRight.y - 2),
            frame.fill);
  ASSERT_FALSE(plot.curves.empty());
  const PlotCurve& last = plot.curves.back();
  ASSERT_FALSE(last.pieces.empty());
  // Only the last curve can be checked at every point: an earlier one may lose pixels where a
  // later one crosses it.
  for (const auto& piece : last.pieces) {
    for (const PlotPoint& point : piece) {
      EXPECT_EQ(screen.PixelAt(point.x, point.y), last.colour)
          << point.x << "," << point.y;
    }
  }
  for (const PlotText& text : plot.texts) {
    EXPECT_EQ(GraphicsTextOf(screen, text.row, text.column,
                             static_cast<int>(text.text.size())),
              text.text);
    // The colour is read at the text's first cell only; the comparison above covers its whole
    // length.
    EXPECT_EQ(screen.GraphicsTextAt(text.row, text.column).colour, text.colour)
        << text.text;
  }
}

// From the design to the pixels: on the screen the chosen parts' curve
// passes -3 dB in the pixel column of the -3 dB point the analysis found.
TEST(ResponseScreenTest, TheChosenCurveCrossesMinusThreeDbAtTheAnalysedPoint) {
  const struct {
    FilterOrder order;
    float cutoffHz;
    float tolerancePercent;
  } cases[] = {{FilterOrder::kFirst, 1000, 5},
               {FilterOrder::kSecond, 25000, 10},
               {FilterOrder::kThird, 100, 1},
               {FilterOrder::kThird, 150000, 5}};
  for (const auto& c : cases) {
    const FilterDesign design =
        ShippedDesign(c.order, c.cutoffHz, c.tolerancePercent);
    const auto analysis = AnalysisOf(design);
    // std::get throws on the wrong alternative, so a fault in the analysis is reported here first.
    ASSERT_TRUE(std::holds_alternative<DesignAnalysis>(analysis));
    const double f3dbHz =
        std::get<DesignAnalysis>(analysis).summary.chosen.f3dbHz;
    Dialogue dialogue;
    DrawResponsePlot(dialogue.console, PlotOf(design));
    // The x axis is logarithmic and starts at kLowestRatio times the cutoff: a frequency ten times
    // that start lies kPixelsPerDecade to the right of kLeft.
    const int column = static_cast<int>(std::lround(
        S::kLeft + S::kPixelsPerDecade *
                       std::log10(f3dbHz / (c.cutoffHz * S::kLowestRatio))));
    // 3.0103 dB is 10 log10(2), the half-power level. The y axis is linear in decibels and runs
    // downwards, so the level lies kTopDb + 3.0103 decibels below kTop.
    const double minusThreeDbY = S::kTop + (S::kTopDb + 3.0103) *
                                               (S::kBottom - S::kTop) /
                                               (S::kTopDb - S::kBottomDb);
    const std::uint8_t chosenColour = PlotOf(design).curves.back().colour;
    bool crossed = false;
    // The window allows for rounding in the drawn line: for a computed y of 100.2 it covers rows
    // 98 to 102, and one pixel in the curve's colour is enough.
    for (int y = static_cast<int>(std::floor(minusThreeDbY - 1.5));
         y <= static_cast<int>(std::ceil(minusThreeDbY + 1.5)); ++y) {
      crossed = crossed || dialogue.screen().PixelAt(column, y) == chosenColour;
    }
    EXPECT_TRUE(crossed) << static_cast<int>(c.order) << ", " << c.cutoffHz
                         << " Hz: column " << column;
  }
}

// A damaged value file can give a part of zero or an infinity: the screen
// says that the response cannot be computed, and waits for a key as usual.
TEST(ResponseScreenTest, ADesignThatCannotBeAnalysedSaysSo) {
  // A pointer to member lets one loop damage a different part in each case, among the chosen parts
  // as well as the ideal ones.
  const struct {
    float FilterDesign::*part;
    float value;
  } cases[] = {
      {&FilterDesign::chosenC, 0},
      {&FilterDesign::chosenR2, std::numeric_limits<float>::infinity()},
      {&FilterDesign::idealR1, 0}};
  for (const auto& c : cases) {
    FilterDesign design = ShippedDesign(FilterOrder::kThird, 1000, 5);
    design.*c.part = c.value;
    Dialogue dialogue;
    bool saidSo = false;
    dialogue.keys.Check([&](const ScreenModel& screen) {
      // The message may stand on any row. As saidSo starts out false, a callback that never ran
      // fails the test too.
      for (int row = 1; row <= kGraphicsRows; ++row) {
        saidSo = saidSo || GraphicsTextOf(screen, row, 1, kTextColumns)
                                   .find("THE RESPONSE CANNOT BE COMPUTED") !=
                               std::string::npos;
      }
    });
    dialogue.keys.Type("q");
    EXPECT_EQ(dialogue.Run([&] {
      ShowResponseScreen(dialogue.console, design,
                         testing::ShippedOpAmpTable());
    }),
              -1);
    EXPECT_TRUE(saidSo);
    EXPECT_TRUE(PlotOf(design).curves.empty());
  }
}

TEST(ResponseScreenTest, WaitsForAnyKeyOnTheResponse) {
  const FilterDesign design = ShippedDesign(FilterOrder::kFirst, 1000, 5);
  Dialogue dialogue;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    // The prompt's 39 characters fill columns 20 to 58.
    EXPECT_EQ(GraphicsTextOf(screen, 30, 20, 39),
              "Press any key to return to the results.");
    EXPECT_FALSE(screen.cursorVisible());
  });
  dialogue.keys.Type("q");
  EXPECT_EQ(dialogue.Run([&] {
    ShowResponseScreen(dialogue.console, design, testing::ShippedOpAmpTable());
  }),
            -1);
  // A screen that returns without waiting, or one that holds out for a particular key, gives
  // another count than one.
  EXPECT_EQ(dialogue.keys.keysRead(), 1);
}

// The panel's op-amp row, as the screen shows it.
std::string OpAmpRowOf(const FilterDesign& design,
                       const LoadedOpAmpTable& table) {
  // Stays empty when none of rows 23 to 28 holds the label; the callers' substr(17, ...) then
  // throws, so a missing row still fails their tests.
  std::string row;
  Dialogue dialogue;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    for (int line = 23; line <= 28; ++line) {
      const std::string text = GraphicsTextOf(screen, line, 1, kTextColumns);
      if (text.find("Op-amp GBW") != std::string::npos) row = text;
    }
  });
  dialogue.keys.Type("q");
  dialogue.Run([&] { ShowResponseScreen(dialogue.console, design, table); });
  return row;
}

// How many of the panel's two warning rows the screen fills.
int WarningRowsOf(const FilterDesign& design) {
  int rows = 0;
  Dialogue dialogue;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    // The first and last text columns are left out, so whatever stands there does not make a row
    // count as filled.
    for (int line = 27; line <= 28; ++line) {
      const std::string text =
          GraphicsTextOf(screen, line, 2, kTextColumns - 2);
      rows += text.find_first_not_of(' ') != std::string::npos;
    }
  });
  dialogue.keys.Type("q");
  dialogue.Run([&] {
    ShowResponseScreen(dialogue.console, design, testing::ShippedOpAmpTable());
  });
  return rows;
}

// The noise of the design's chosen parts with the table's NE531N at the
// analysis's gain-bandwidth, over the band the panel names.
double NoiseTotalVoltsRms(const FilterDesign& design) {
  // Needs a design that can be analysed and a table that lists the op-amp: the std::get calls
  // throw on a fault, and the result of Find is dereferenced at once.
  const DesignParts parts = DesignPartsOf(design);
  const auto analysed = AnalyseDesign(parts);
  const auto& analysis = std::get<DesignAnalysis>(analysed);
  // The reference `table` points into `loaded`, which therefore has to live as long as it is used.
  const auto loaded = testing::ShippedOpAmpTable();
  const auto& table = std::get<OpAmpTable>(loaded);
  StageOpAmp model = StageOpAmpOf(*table.Find("NE531N"));
  // Has to come before CascadeNoise::Of takes the model; otherwise the noise would be worked out
  // with the gain from the table instead of the one the analysis used.
  model.gain = analysis.summary.opAmp.opAmp;
  const auto band = DefaultNoiseBandHz(true, analysis.summary.chosen.f3dbHz,
                                       analysis.summary.opAmp.upperF3dbHz);
  const auto noise =
      std::get<CascadeNoise>(CascadeNoise::Of(CascadeOf(parts.chosen), model));
  return std::get<NoiseIntegral>(noise.Integrate(band.first, band.second))
      .totalVoltsRms;
}

// Beside the gain-bandwidth, before the panel's right half, whatever the
// warning: a third order for 100 kHz has a warning of two rows.
TEST(ResponseScreenTest, NamesTheOpAmpAndItsNoise) {
  const struct {
    FilterOrder order;
    float cutoffHz;
    int warningRows;
  } cases[] = {{FilterOrder::kFirst, 1000, 0},
               {FilterOrder::kSecond, 50, 0},
               {FilterOrder::kThird, 20000, 0},
               {FilterOrder::kThird, 100000, 2}};
  for (const auto& c : cases) {
    const FilterDesign design = ShippedDesign(c.order, c.cutoffHz, 5);
    const std::string row = OpAmpRowOf(design, testing::ShippedOpAmpTable());
    // Offsets count from 0 and screen columns from 1: the value field is columns 18 to 41, and
    // "Passband" starts in column 42.
    const std::string value = row.substr(17, 41 - 17);
    ASSERT_TRUE(value.starts_with("1 MHz NE531N ")) << row;
    // "1 MHz NE531N " is 13 characters long, so the noise figure starts at offset 13; stod stops
    // at the blank before the unit.
    const double shownMicroVolts = std::stod(value.substr(13));
    // The tolerance, in microvolts, is half a unit of the third decimal, the most that rounding to
    // three decimals can move the number.
    EXPECT_NEAR(shownMicroVolts, NoiseTotalVoltsRms(design) * 1e6, 5e-4) << row;
    EXPECT_NE(value.find(" uV "), std::string::npos) << row;
    EXPECT_EQ(value.back(), ' ') << row;
    EXPECT_EQ(row.substr(41, 8), "Passband") << row;
    EXPECT_EQ(WarningRowsOf(design), c.warningRows) << row;
  }
}

TEST(ResponseScreenTest, SaysSoWhenTheOpAmpTableCannotBeRead) {
  const FilterDesign design = ShippedDesign(FilterOrder::kSecond, 1000, 5);
  const std::string row =
      OpAmpRowOf(design, LoadedOpAmpTable(AnalysisFault{"opamps.txt: gone"}));
  // The gain-bandwidth is still shown; only the name and the noise give way to the message. Three
  // blanks fill up the field of 24.
  EXPECT_EQ(row.substr(17, 24), "1 MHz no op-amp table   ") << row;
}

}  // namespace
}  // namespace kelvanor
