/*
 * Lays out the responses of designs of orders one to three and holds the drawing against the
 * analysis it was made from. Each case is designed, analysed and laid out in that order; the tests
 * then fetch curve points by line role and panel figures by the label before them. XOfFrequency
 * and YOfDb turn expected values into pixels, while printed figures are read back into hertz.
 * Designs with damaged parts take the same path and must end in a stated reason instead of curves.
 */
#include "response/response_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "console/screen_model.h"
#include "response_fixture.h"

namespace kelvanor {
namespace {

using testing::AnalysisOf;
using testing::PointsOf;
using testing::ShippedDesign;

// The fields stand in the order of ShippedDesign's arguments.
struct DesignCase {
  FilterOrder order;
  float cutoffHz;
  float tolerancePercent;
};

// Each order comes with at least two cutoffs. The 2 MHz case is the only one above the 1 MHz at
// which the first test expects no op-amp passband.
constexpr DesignCase kDesigns[] = {
    {FilterOrder::kFirst, 1000, 5},    {FilterOrder::kFirst, 33, 10},
    {FilterOrder::kSecond, 25000, 10}, {FilterOrder::kSecond, 470, 1},
    {FilterOrder::kThird, 100, 1},     {FilterOrder::kThird, 100000, 5},
    {FilterOrder::kThird, 2e6, 5},
};

// to_string writes six decimals, so a cutoff of 33 appears as "33.000000 Hz" in a failure message.
std::string Named(const DesignCase& c) {
  return "order " + std::to_string(static_cast<int>(c.order)) + ", " +
         std::to_string(c.cutoffHz) + " Hz, " +
         std::to_string(c.tolerancePercent) + " %";
}

// Only a point in exactly this column counts, with no interpolation; nullopt means the curve has
// no point there.
std::optional<PlotPoint> PointAtColumn(const std::vector<PlotPoint>& points,
                                       int x) {
  const auto found = std::find_if(points.begin(), points.end(),
                                  [x](const PlotPoint& p) { return p.x == x; });
  if (found == points.end()) return std::nullopt;
  return *found;
}

// The curve passes -3 dB between the two pixel columns either side of the
// frequency the analysis found: below the -3 dB row on the left, above it on
// the right, each within a pixel and a half of it (half a pixel of rounding,
// a pixel of slope).
void ExpectCrossingAt(const std::vector<PlotPoint>& curve, double f3dbHz,
                      double cutoffHz, bool rising, const std::string& what) {
  const double x = XOfFrequency(f3dbHz, cutoffHz);
  const double y = YOfDb(-3);
  // The crossing mostly falls between columns: 250.3 is checked at 250 and 251. On a whole number
  // both lookups give the same point, which then has to meet both conditions.
  const auto left = PointAtColumn(curve, static_cast<int>(std::floor(x)));
  const auto right = PointAtColumn(curve, static_cast<int>(std::ceil(x)));
  // ASSERT leaves only this helper, so the caller goes on to its next curve after a failure.
  ASSERT_TRUE(left && right) << what << ": no curve at column " << x;
  // On a falling edge the left column is the higher one, so the two points change roles.
  const PlotPoint& below = rising ? *left : *right;
  const PlotPoint& above = rising ? *right : *left;
  // Rows grow downwards, so the lower point has the larger y. Equality is allowed because both
  // points may round to the -3 dB row itself.
  EXPECT_GE(below.y, std::lround(y)) << what;
  EXPECT_LE(above.y, std::lround(y)) << what;
  EXPECT_LE(std::fabs(below.y - y), 1.5) << what;
  EXPECT_LE(std::fabs(above.y - y), 1.5) << what;
}

TEST(ResponsePlotTest, CurvesCrossMinusThreeDbWhereTheAnalysisSays) {
  for (const DesignCase& c : kDesigns) {
    const FilterDesign design =
        ShippedDesign(c.order, c.cutoffHz, c.tolerancePercent);
    const auto analysis = AnalysisOf(design);
    ASSERT_TRUE(std::holds_alternative<DesignAnalysis>(analysis)) << Named(c);
    const DesignSummary& summary = std::get<DesignAnalysis>(analysis).summary;
    const ResponsePlot plot = LayOutResponse(design, analysis);
    ExpectCrossingAt(PointsOf(plot, PlotLineRole::kIdealCurve),
                     summary.ideal.f3dbHz, c.cutoffHz, true,
                     Named(c) + ", ideal");
    ExpectCrossingAt(PointsOf(plot, PlotLineRole::kChosenCurve),
                     summary.chosen.f3dbHz, c.cutoffHz, true,
                     Named(c) + ", chosen");
    const std::vector<PlotPoint> opAmp =
        PointsOf(plot, PlotLineRole::kOpAmpCurve);
    // Far up the op-amps leave no passband: no edge to cross.
    ASSERT_EQ(summary.opAmp.lowerF3dbHz.has_value(), c.cutoffHz < 1e6)
        << Named(c);
    // The remaining checks need a passband edge. The assertion above has made sure that it is
    // missing only where that is expected.
    if (!summary.opAmp.lowerF3dbHz) continue;
    ExpectCrossingAt(opAmp, *summary.opAmp.lowerF3dbHz, c.cutoffHz, true,
                     Named(c) + ", op-amp lower edge");
    // The upper edge can lie right of the plot, where no column can be checked. Reading it here
    // relies on the analysis giving an upper edge whenever it gives a lower one.
    if (XOfFrequency(*summary.opAmp.upperF3dbHz, c.cutoffHz) <
        PlotArea::kRight) {
      ExpectCrossingAt(opAmp, *summary.opAmp.upperF3dbHz, c.cutoffHz, false,
                       Named(c) + ", op-amp upper edge");
    }
  }
}

// Every curve stays in the box, one point per column, left to right; where
// it leaves the box it ends on the edge.
TEST(ResponsePlotTest, CurvesStayInTheBoxOnePointPerColumn) {
  for (const DesignCase& c : kDesigns) {
    const FilterDesign design =
        ShippedDesign(c.order, c.cutoffHz, c.tolerancePercent);
    const ResponsePlot plot = LayOutResponse(design, AnalysisOf(design));
    for (const PlotLineRole role :
         {PlotLineRole::kIdealCurve, PlotLineRole::kChosenCurve,
          PlotLineRole::kOpAmpCurve}) {
      const std::vector<PlotPoint> points = PointsOf(plot, role);
      // An empty curve would pass the loop below without a single check.
      ASSERT_FALSE(points.empty()) << Named(c);
      for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_GE(points[i].y, PlotArea::kTop) << Named(c);
        EXPECT_LE(points[i].y, PlotArea::kBottom) << Named(c);
        EXPECT_GE(points[i].x, PlotArea::kLeft) << Named(c);
        EXPECT_LE(points[i].x, PlotArea::kRight) << Named(c);
        if (i > 0) {
          // Strictly greater rules out both a step back and two points in one column.
          EXPECT_GT(points[i].x, points[i - 1].x) << Named(c);
        }
      }
    }
    // The third order falls below -80 dB at a hundredth of its cutoff.
    if (c.order == FilterOrder::kThird) {
      // A third-order high-pass falls by about 60 dB per decade, so it is near -120 dB at a
      // hundredth of its cutoff. It must therefore enter the box through the bottom edge, right of
      // the left one.
      const auto chosen = PointsOf(plot, PlotLineRole::kChosenCurve);
      EXPECT_GT(chosen.front().x, PlotArea::kLeft) << Named(c);
      EXPECT_EQ(chosen.front().y, PlotArea::kBottom) << Named(c);
    }
  }
}

// "1.048 KHz" as hertz.
double HertzOf(const std::string& text) {
  double number = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  EXPECT_EQ(error, std::errc()) << text;
  // The unit runs from the end of the number through the first "Hz", so text after it is ignored:
  // "1.048 KHz to 2 KHz" gives " KHz". The text must contain "Hz".
  const std::string unit(end, text.data() + text.find("Hz") + 2);
  if (unit == " KHz") return number * 1e3;
  if (unit == " MHz") return number * 1e6;
  EXPECT_EQ(unit, " Hz") << text;
  return number;
}

// The panel's value directly follows its label in the list of texts. The label must match in full,
// and one that comes last gives null because no value follows it.
const PlotText* TextAfter(const ResponsePlot& plot, const std::string& label) {
  for (std::size_t i = 0; i + 1 < plot.texts.size(); ++i) {
    if (plot.texts[i].text == label) return &plot.texts[i + 1];
  }
  return nullptr;
}

TEST(ResponsePlotTest, PanelGivesTheAnalysisFiguresToFourDigits) {
  for (const DesignCase& c : kDesigns) {
    const FilterDesign design =
        ShippedDesign(c.order, c.cutoffHz, c.tolerancePercent);
    const auto analysis = AnalysisOf(design);
    const DesignAnalysis& made = std::get<DesignAnalysis>(analysis);
    const ResponsePlot plot = LayOutResponse(design, analysis);
    // An ASSERT inside the lambda leaves only the lambda, so a missing label does not keep the
    // other figures from being checked.
    const auto expectFigure = [&](const std::string& label, double hertz) {
      const PlotText* value = TextAfter(plot, label);
      ASSERT_NE(value, nullptr) << Named(c) << ": " << label;
      // This is what four digits can lose: 1047.6 Hz shown as "1.048 KHz" is off by 0.4, where
      // 0.52 is allowed.
      EXPECT_NEAR(HertzOf(value->text), hertz, 5e-4 * hertz)
          << Named(c) << ": " << label << " " << value->text;
    };
    expectFigure("Cut Off", c.cutoffHz);
    expectFigure("-3 dB ideal", made.summary.ideal.f3dbHz);
    expectFigure("-3 dB chosen", made.summary.chosen.f3dbHz);
    if (made.summary.opAmp.upperF3dbHz) {
      expectFigure("Upper edge", *made.summary.opAmp.upperF3dbHz);
    } else {
      ASSERT_NE(TextAfter(plot, "Upper edge"), nullptr);
      EXPECT_EQ(TextAfter(plot, "Upper edge")->text, "none");
    }
    const PlotText* spread = TextAfter(plot, "95 % spread");
    ASSERT_NE(spread, nullptr);
    // Both ends of the spread share one text. The first is read from its start, the second from
    // behind " to ", four characters on.
    const std::size_t to = spread->text.find(" to ");
    ASSERT_NE(to, std::string::npos) << spread->text;
    EXPECT_NEAR(HertzOf(spread->text), made.spread->p2_5Hz,
                5e-4 * made.spread->p2_5Hz);
    EXPECT_NEAR(HertzOf(spread->text.substr(to + 4)), made.spread->p97_5Hz,
                5e-4 * made.spread->p97_5Hz);
    for (const PlotText& text : plot.texts) {
      // Columns count from 1, so a text of n characters in column 1 ends in column n.
      EXPECT_LE(text.column - 1 + static_cast<int>(text.text.size()),
                kTextColumns)
          << Named(c) << ": " << text.text;
    }
  }
}

TEST(ResponsePlotTest, DecadeLabelsStandUnderTheirGridLines) {
  const FilterDesign design = ShippedDesign(FilterOrder::kFirst, 1000, 5);
  const ResponsePlot plot = LayOutResponse(design, AnalysisOf(design));
  std::vector<PlotText> labels;
  for (const PlotText& text : plot.texts) {
    if (text.row == 22) labels.push_back(text);
  }
  const std::vector<std::string> expected = {"10 Hz", "100 Hz", "1 KHz",
                                             "10 KHz", "100 KHz"};
  // The loop below indexes both lists, so their lengths must agree first.
  ASSERT_EQ(labels.size(), expected.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(labels[i].text, expected[i]);
    // The labels go up by decades from 10 Hz: i = 2 gives 10 * 100 = 1000 Hz, the cutoff itself.
    const double lineX = XOfFrequency(10 * std::pow(10.0, i), 1000);
    // Dividing by 2.0 keeps the half cell of labels with an odd length: "1 KHz" has its middle 2.5
    // cells from its start. Labels begin on whole cells, so the check below allows a cell either
    // way.
    const double labelMiddleX =
        (labels[i].column - 1 + labels[i].text.size() / 2.0) * kCellWidth;
    EXPECT_LE(std::fabs(labelMiddleX - lineX), kCellWidth) << expected[i];
  }
}

// A damaged value file can hand the design a part of zero or an infinity:
// no curve is drawn, and the panel says why.
TEST(ResponsePlotTest, AResponseThatCannotBeComputedIsSaidInsteadOfDrawn) {
  struct DamagedCase {
    FilterOrder order;
    // A pointer to member lets one table damage a different part in each case.
    float FilterDesign::*part;
    float value;
  };
  const DamagedCase cases[] = {
      {FilterOrder::kFirst, &FilterDesign::chosenC, 0},
      {FilterOrder::kSecond, &FilterDesign::chosenR2,
       std::numeric_limits<float>::infinity()},
      {FilterOrder::kThird, &FilterDesign::idealR4, 0},
      {FilterOrder::kThird, &FilterDesign::chosenC,
       std::numeric_limits<float>::quiet_NaN()},
  };
  for (const DamagedCase& c : cases) {
    FilterDesign design = ShippedDesign(c.order, 1000, 5);
    // The part is damaged after the design has been made, so the fault has to come from the
    // analysis.
    design.*c.part = c.value;
    const auto analysis = AnalysisOf(design);
    ASSERT_TRUE(std::holds_alternative<AnalysisFault>(analysis));
    const ResponsePlot plot = LayOutResponse(design, analysis);
    for (const PlotLineRole role :
         {PlotLineRole::kIdealCurve, PlotLineRole::kChosenCurve,
          PlotLineRole::kOpAmpCurve}) {
      EXPECT_TRUE(PointsOf(plot, role).empty());
    }
    // The frame is still drawn, so the plot is empty of curves but not blank.
    EXPECT_FALSE(PointsOf(plot, PlotLineRole::kFrame).empty());
    const PlotText* reason =
        TextAfter(plot, "The response cannot be computed:");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text, std::get<AnalysisFault>(analysis).reason + ".");
    // Without a response there is no figure to give, so its label must be gone as well.
    EXPECT_EQ(TextAfter(plot, "-3 dB chosen"), nullptr);
  }
}

}  // namespace
}  // namespace kelvanor
