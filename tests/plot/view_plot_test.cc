// The views of a design's response as plot data: every curve and text in
// its place, axes that fit the curves of orders 1 and 10, high-pass and
// low-pass, and the figures on the plot as the analysis gives them.
#include "plot/view_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/cascade_analysis.h"
#include "analysis/cascade_noise.h"
#include "analysis/engineering_text.h"
#include "ideal_cascade.h"
#include "synthesis/filter_synthesis.h"

namespace kelvanor {
namespace {

using S = PlotScale;
// Every design is made at this cutoff, so the tests can turn a pixel column back into a frequency
// as this value times a ratio.
constexpr double kCutoffHz = 1000;

// One design with what its views are made from. The parts stay beside the analysis because the
// noise model is built from the parts.
struct Analysed {
  // Family, order and kind joined by hyphens. The phase test reads the order back from behind the
  // first hyphen, so the format matters.
  std::string name;
  bool highPass = true;
  CascadeAnalysis analysis;
  CascadeParts parts;
};

// Orders 1 and 10 of both kinds, and a Chebyshev whose delay and step ring.
std::vector<Analysed> Designs() {
  std::vector<Analysed> designs;
  const std::vector<std::pair<FilterShape, FilterKind>> shapes = {
      {{FilterFamily::kButterworth, 1, std::nullopt}, FilterKind::kHighPass},
      {{FilterFamily::kButterworth, 1, std::nullopt}, FilterKind::kLowPass},
      {{FilterFamily::kBessel, 10, std::nullopt}, FilterKind::kHighPass},
      {{FilterFamily::kButterworth, 10, std::nullopt}, FilterKind::kLowPass},
      {{FilterFamily::kChebyshev, 10, 3.0}, FilterKind::kHighPass},
      {{FilterFamily::kChebyshev, 6, 0.5}, FilterKind::kLowPass},
  };
  for (const auto& [shape, kind] : shapes) {
    // std::get throws if the synthesis answers with anything but section targets, so a refused
    // shape stops the test instead of dropping out of the list unseen.
    const auto targets = std::get<std::vector<SectionTarget>>(
        SectionTargets(shape, kind, kCutoffHz));
    const CascadeParts parts = testing::IdealCascade(targets);
    // The third value is true just for the two Chebyshev shapes, the ones that carry a ripple.
    auto analysis = AnalyseCascadeDesign({kCutoffHz, CutoffPowerRatio(shape),
                                          shape.rippleDb.has_value(), 1,
                                          targets, parts, parts});
    designs.push_back({std::string(FamilyName(shape.family)) + "-" +
                           std::to_string(shape.order) + "-" +
                           std::string(KindName(kind)),
                       kind == FilterKind::kHighPass,
                       std::get<CascadeAnalysis>(std::move(analysis)), parts});
  }
  return designs;
}

// Built on first use and then shared, so the analyses are made once for all tests. Callers get a
// const reference, and no test can change what the next one sees.
const std::vector<Analysed>& AllDesigns() {
  static const std::vector<Analysed> designs = Designs();
  return designs;
}

ViewHeading HeadingOf(const Analysed& design) {
  return {"TEST " + design.name, kCutoffHz, design.highPass};
}

DesignResponses ResponsesOf(const CascadeAnalysis& analysis) {
  return {analysis.idealResponse, analysis.chosenResponse,
          analysis.chosenWithOpAmp, analysis.opAmp.opAmp.gainBandwidthHz};
}

// An op-amp with noise of both kinds, so that every kind of source counts.
CascadeNoise NoiseOf(const Analysed& design) {
  return std::get<CascadeNoise>(
      CascadeNoise::Of(design.parts, {SinglePoleOpAmp{}, 10e-9, 1e-12}));
}

// The order is a contract: the tests pick views by index, 1 for phase, 2 for delay, 3 for step and
// 4 for noise. A view put in ahead of these would shift the indices.
std::vector<ResponsePlot> EveryView(const Analysed& design) {
  const CascadeAnalysis& analysis = design.analysis;
  const CascadeNoise noise = NoiseOf(design);
  // The noise test integrates the same band, 10 Hz to 100 kHz, to get the total and the dominant
  // source it expects. Change both places together.
  const auto integral = std::get<NoiseIntegral>(noise.Integrate(10, 100e3));
  return {LayOutMagnitudeView(HeadingOf(design), ResponsesOf(analysis), {}),
          LayOutPhaseView(HeadingOf(design), ResponsesOf(analysis)),
          LayOutDelayView(HeadingOf(design), ResponsesOf(analysis)),
          LayOutStepView(HeadingOf(design), analysis.idealStep,
                         analysis.chosenStep),
          LayOutNoiseView(HeadingOf(design), noise, integral, "TEST")};
}

// Gives the first text that contains the words, in the order of the plot's texts, or null. The
// pointer leads into the plot, so the caller must keep the plot alive while using it.
const PlotText* TextWith(const ResponsePlot& plot, std::string_view words) {
  for (const PlotText& text : plot.texts) {
    if (text.text.find(words) != std::string::npos) return &text;
  }
  return nullptr;
}

// The number a text starts with, times its SI prefix ("2.439 ms" 2.439e-3).
double NumberIn(std::string_view text) {
  // from_chars takes a minus sign but not a plus, so a leading plus has to go before the number is
  // read.
  if (text.starts_with("+")) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(error, std::errc()) << text;
  std::string_view rest(end, text.data() + text.size() - end);
  if (rest.starts_with(" ")) rest.remove_prefix(1);
  for (const auto& [prefix, scale] : std::vector<std::pair<char, double>>{
           {'f', 1e-15}, {'p', 1e-12}, {'n', 1e-9}, {'u', 1e-6}, {'m', 1e-3}}) {
    // A prefix counts only when something follows it, so a lone "m" is not taken for milli.
    // Prefixes above one are not in the list: "10 KHz" gives 10, and a caller with frequencies
    // scales it itself.
    if (rest.size() > 1 && rest.front() == prefix) return value * scale;
  }
  return value;
}

// The y axis's labels from top to bottom, left of the plot area.
std::vector<const PlotText*> YLabels(const ResponsePlot& plot) {
  std::vector<const PlotText*> labels;
  for (const PlotText& text : plot.texts) {
    const int last = text.column + static_cast<int>(text.text.size()) - 1;
    // The labels are right-aligned to end in column 11: one of four characters starts in column 8,
    // as 8 + 4 - 1 = 11. The row limits keep out the texts above the plot and the x axis's labels
    // in row 21.
    if (last == 11 && text.row > 3 && text.row < 21) labels.push_back(&text);
  }
  // Callers take front() as the top of the axis and back() as its bottom, whatever order the plot
  // holds its texts in.
  std::sort(labels.begin(), labels.end(),
            [](auto* a, auto* b) { return a->row < b->row; });
  return labels;
}

// The pixel row of a value on a linear axis whose labels are `labels`.
double YOfValue(const std::vector<const PlotText*>& labels, double value) {
  // The top label is taken to stand at kTop and the bottom one at kBottom, so they must differ in
  // value. With labels from 0 to 2, the value 1.5 lies three quarters of the height above kBottom.
  // Pixel rows grow downwards, hence the subtraction. The result is not rounded, which is why
  // callers allow about a pixel.
  const double top = NumberIn(labels.front()->text);
  const double bottom = NumberIn(labels.back()->text);
  return S::kBottom -
         (value - bottom) / (top - bottom) * (S::kBottom - S::kTop);
}

// An unknown name is recorded as a failure, but the first curve is still returned so that the
// caller can go on. The plot must therefore have at least one curve.
const PlotCurve& CurveNamed(const ResponsePlot& plot, std::string_view name) {
  for (const PlotCurve& curve : plot.curves) {
    if (curve.name == name) return curve;
  }
  ADD_FAILURE() << "no curve " << name;
  return plot.curves.front();
}

// A curve can be broken into several pieces; their points are added up, and the gaps between them
// count for nothing.
int PointsOf(const PlotCurve& curve) {
  int points = 0;
  for (const auto& piece : curve.pieces)
    points += static_cast<int>(piece.size());
  return points;
}

TEST(ViewPlotTest, CurvesInsideThePlotAreaTextsInsideTheScreen) {
  for (const Analysed& design : AllDesigns()) {
    const std::vector<ResponsePlot> views = EveryView(design);
    for (std::size_t v = 0; v < views.size(); ++v) {
      const ResponsePlot& plot = views[v];
      SCOPED_TRACE(design.name + " view " + std::to_string(v));
      // The checks below read the first text and the last curve, so a plot without curves ends the
      // test here.
      ASSERT_TRUE(plot.computable);
      ASSERT_FALSE(plot.curves.empty());
      for (const PlotCurve& curve : plot.curves) {
        for (const auto& piece : curve.pieces) {
          for (const PlotPoint& point : piece) {
            EXPECT_TRUE(point.x >= S::kLeft && point.x <= S::kRight &&
                        point.y >= S::kTop && point.y <= S::kBottom)
                << curve.name << " " << point.x << "," << point.y;
          }
        }
      }
      // The chosen parts' (or the total noise's) curve crosses a good part
      // of the plot area: the axes fit it.
      EXPECT_GT(PointsOf(plot.curves.back()), (S::kRight - S::kLeft) / 3);
      for (const PlotText& text : plot.texts) {
        const int last = text.column + static_cast<int>(text.text.size()) - 1;
        // Cells count from 1. Row 1 may use the full width of 80, while lower rows must leave
        // columns 1 and 80 free: ten characters from column 71 end in column 80 and fit row 1
        // only.
        EXPECT_TRUE(text.row >= 1 && text.row <= 29 && text.column >= 1 &&
                    last <= 80)
            << text.text;
        if (text.row > 1) {
          EXPECT_TRUE(text.column >= 2 && last <= 79) << text.text;
        }
      }
      // No text covers another's cells.
      for (std::size_t i = 0; i < plot.texts.size(); ++i) {
        for (std::size_t j = i + 1; j < plot.texts.size(); ++j) {
          const PlotText& a = plot.texts[i];
          const PlotText& b = plot.texts[j];
          // The ends are one past the last cell, so texts that only touch pass: three characters
          // from column 5 end at 8, and another text may start in column 8.
          const int aEnd = a.column + static_cast<int>(a.text.size());
          const int bEnd = b.column + static_cast<int>(b.text.size());
          EXPECT_FALSE(a.row == b.row && a.column < bEnd && b.column < aEnd)
              << a.text << " | " << b.text;
        }
      }
      // The heading has to be the first text of every view, since only front() is searched.
      EXPECT_NE(plot.texts.front().text.find("VORN - TEST " + design.name),
                std::string::npos);
    }
  }
}

// The y axis holds every value of the curve, and not in a corner of it:
// the curve spans at least a third of the axis's range.
TEST(ViewPlotTest, PhaseDelayAndStepAxesFitTheirCurves) {
  for (const Analysed& design : AllDesigns()) {
    SCOPED_TRACE(design.name);
    const CascadeAnalysis& analysis = design.analysis;
    const std::vector<ResponsePlot> views = EveryView(design);
    // The plot is held by reference into `views`, which outlives the loop below; the values are
    // copied.
    struct Checked {
      const ResponsePlot& plot;
      std::vector<double> values;
    };
    std::vector<double> phases, delays, steps;
    for (int x = S::kLeft; x <= S::kRight; ++x) {
      // One frequency per pixel column, both edges included: kLeft stands for the cutoff times
      // kLowestRatio, and every kPixelsPerDecade columns further right multiply it by ten.
      const double hertz = kCutoffHz * S::kLowestRatio *
                           std::pow(10.0, static_cast<double>(x - S::kLeft) /
                                              S::kPixelsPerDecade);
      phases.push_back(analysis.chosenResponse.At(hertz)->phaseDegrees);
      delays.push_back(*analysis.chosenResponse.GroupDelaySeconds(hertz));
    }
    // The step is taken from the analysis's own samples, as its axis is time and the frequencies
    // of the columns do not apply.
    steps = analysis.chosenStep.values;
    for (const Checked& checked :
         {Checked{views[1], phases}, Checked{views[2], delays},
          Checked{views[3], steps}}) {
      const auto labels = YLabels(checked.plot);
      ASSERT_EQ(labels.size(), 9u);
      const double top = NumberIn(labels.front()->text);
      const double bottom = NumberIn(labels.back()->text);
      const auto [low, high] =
          std::minmax_element(checked.values.begin(), checked.values.end());
      // The slack lets a value that sits exactly on an end label pass despite rounding in floating
      // point.
      EXPECT_LE(*high, top + 1e-12);
      EXPECT_GE(*low, bottom - 1e-12);
      EXPECT_GT(*high - *low, (top - bottom) / 3) << top << " " << bottom;
    }
    // Delays start from zero; a high-pass's phase starts near +90 n
    // degrees, a low-pass's near 0.
    EXPECT_EQ(YLabels(views[2]).back()->text, "0");
    // stod stops at the first character that is not part of a number, so "10-highpass" gives 10.
    const double order =
        design.name.ends_with("1-highpass") ||
                design.name.ends_with("1-lowpass")
            ? 1
            : std::stod(design.name.substr(design.name.find('-') + 1));
    // An order 10 high-pass has to start near 900 degrees, so the phase must be carried on past
    // full turns and not wrapped. The margin of 45 leaves room for the phase already lost at the
    // lowest frequency.
    EXPECT_NEAR(phases.front(), design.highPass ? 90 * order : 0.0, 45);
  }
}

// Each curve's pixels are its quantity's values at their columns, read
// back through the axis labels, to within a pixel.
TEST(ViewPlotTest, CurvesFollowTheAnalysisThroughTheirLabels) {
  for (const Analysed& design : AllDesigns()) {
    SCOPED_TRACE(design.name);
    const CascadeAnalysis& analysis = design.analysis;
    const std::vector<ResponsePlot> views = EveryView(design);
    const auto hertzAt = [](int x) {
      return kCutoffHz * S::kLowestRatio *
             std::pow(10.0,
                      static_cast<double>(x - S::kLeft) / S::kPixelsPerDecade);
    };
    // Phase and delay share the frequency axis and have linear y axes, so one loop serves both.
    // The step and noise views have tests of their own.
    for (int v : {1, 2}) {
      const auto labels = YLabels(views[v]);
      const PlotCurve& ideal = CurveNamed(views[v], "ideal");
      for (const auto& piece : ideal.pieces) {
        // The end points of each piece are not compared, so a piece cut off at the edge of the
        // plot is not held to its value there. The bound is written as i + 1 because size() - 1
        // would wrap around on an empty piece.
        for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
          const double hertz = hertzAt(piece[i].x);
          const double value =
              v == 1 ? analysis.idealResponse.At(hertz)->phaseDegrees
                     : *analysis.idealResponse.GroupDelaySeconds(hertz);
          // The pixel covers the rounding of the curve to whole pixels.
          EXPECT_NEAR(piece[i].y, YOfValue(labels, value), 1.0)
              << "view " << v << " x " << piece[i].x;
        }
      }
    }
  }
}

// The step curves' pixels lie between the analysis's samples either side
// of their columns' times, read back through the labels of both axes.
TEST(ViewPlotTest, StepCurvesFollowTheAnalysisSamples) {
  for (const Analysed& design : AllDesigns()) {
    SCOPED_TRACE(design.name);
    const ResponsePlot plot = EveryView(design)[3];
    const auto labels = YLabels(plot);
    double endS = 0;
    for (const PlotText& text : plot.texts) {
      // Row 21 holds the time labels. The largest is taken as the time at kRight, with time zero
      // at kLeft.
      if (text.row == 21) endS = std::max(endS, NumberIn(text.text));
    }
    for (const auto& [name, step] :
         {std::pair{"ideal", &design.analysis.idealStep},
          std::pair{"chosen", &design.analysis.chosenStep}}) {
      const PlotCurve& curve = CurveNamed(plot, name);
      // One point per column over the full width makes kRight - kLeft + 1 points, so the curve may
      // not stop short of either edge.
      EXPECT_GT(PointsOf(curve), S::kRight - S::kLeft);
      for (const auto& piece : curve.pieces) {
        for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
          const double t =
              endS * (piece[i].x - S::kLeft) / (S::kRight - S::kLeft);
          // Between the samples either side of its time.
          const auto after =
              std::lower_bound(step->timesS.begin(), step->timesS.end(), t);
          const std::size_t index = after - step->timesS.begin();
          // The sample times must ascend for lower_bound, which gives the first sample at or after
          // t. With samples at 0, 1 and 2 and t = 1.4 the index is 2, and the neighbours are
          // values 1 and 2. Past the last sample the final value stands in for the next one.
          const double next = after == step->timesS.end() ? step->finalValue
                                                          : step->values[index];
          // At index 0 there is no earlier sample, so both neighbours become the same value and
          // the index never goes below zero.
          const double last = index == 0 ? next : step->values[index - 1];
          const double y1 = YOfValue(labels, last);
          const double y2 = YOfValue(labels, next);
          // The step may rise or fall between two samples, so the rows are put in order before the
          // pixel of slack is added on either side.
          EXPECT_GE(piece[i].y, std::min(y1, y2) - 1)
              << name << " " << piece[i].x;
          EXPECT_LE(piece[i].y, std::max(y1, y2) + 1)
              << name << " " << piece[i].x;
        }
      }
    }
  }
}

TEST(ViewPlotTest, StepMarksTheChosenPartsOvershootAndSettling) {
  for (const Analysed& design : AllDesigns()) {
    SCOPED_TRACE(design.name);
    const CascadeAnalysis& analysis = design.analysis;
    const ResponsePlot plot = EveryView(design)[3];
    const StepSummary& chosen = analysis.chosen.step;
    const StepSummary& ideal = analysis.ideal.step;
    const std::string swing = design.highPass ? "Undershoot" : "Overshoot";
    ASSERT_TRUE(TextWith(plot, swing));
    // The unit is part of the words searched for: "% ideal" finds the swing, and "s ideal" the
    // settling time whatever its prefix, as in "2.439 ms ideal".
    const PlotText* idealSwing = TextWith(plot, "% ideal");
    const PlotText* chosenSwing = TextWith(plot, "% chosen");
    const PlotText* idealSettled = TextWith(plot, "s ideal");
    const PlotText* chosenSettled = TextWith(plot, "s chosen");
    ASSERT_TRUE(idealSwing && chosenSwing && idealSettled && chosenSettled);
    // Percentages may be off by half a unit of their second decimal. Times may be off by what four
    // digits lose: 2.4394 ms shown as 2.439 ms differs by 0.0004, where 0.0012 is allowed.
    EXPECT_NEAR(NumberIn(idealSwing->text), ideal.overshootPercent, 0.005);
    EXPECT_NEAR(NumberIn(chosenSwing->text), chosen.overshootPercent, 0.005);
    EXPECT_NEAR(NumberIn(idealSettled->text), ideal.settlingTimeS,
                ideal.settlingTimeS * 5e-4);
    EXPECT_NEAR(NumberIn(chosenSettled->text), chosen.settlingTimeS,
                chosen.settlingTimeS * 5e-4);
    // The time axis runs past the settling time, not far past it.
    std::vector<double> times;
    for (const PlotText& text : plot.texts) {
      if (text.row == 21) times.push_back(NumberIn(text.text));
    }
    // The times were gathered in the order of the plot's texts, so back() is the right end of the
    // axis only while the labels are laid out from left to right.
    ASSERT_EQ(times.size(), 9u);
    EXPECT_GT(times.back(), chosen.settlingTimeS);
    EXPECT_LT(times.back(), 4 * chosen.settlingTimeS);
    // The dashed line stands at the settling time.
    const int settledX = static_cast<int>(
        std::lround(S::kLeft + chosen.settlingTimeS / times.back() *
                                   (S::kRight - S::kLeft)));
    const bool dashed = std::any_of(
        plot.lines.begin(), plot.lines.end(), [&](const PlotLine& line) {
          // A dashed line is a row of short strokes, so one upright white stroke of less than 8
          // pixels in the right column is enough. The length limit keeps a solid line of full
          // height from passing for it.
          return line.from.x == settledX && line.to.x == settledX &&
                 line.colour == kWhite && line.to.y - line.from.y < 8;
        });
    EXPECT_TRUE(dashed) << settledX;
    // A first order never swings past its final value: no peak to mark.
    const std::string peak = FixedText(chosen.overshootPercent, 2) + " %";
    const PlotText* label = nullptr;
    for (const PlotText& text : plot.texts) {
      // The whole text must match. Searching for the figure inside a text could also find the line
      // that gives the same percentage for the chosen parts.
      if (text.text == peak) label = &text;
    }
    if (chosen.overshootPercent > 0) {
      ASSERT_TRUE(label) << peak;
      // Rows 4 to 20 lie between the texts above the plot and the axis labels in row 21, so the
      // label stands at the curve.
      EXPECT_TRUE(label->row > 3 && label->row < 21);
    } else {
      EXPECT_FALSE(label);
    }
  }
}

TEST(ViewPlotTest, NoiseIsLogLogWithTheTotalAndTheDominantSource) {
  for (const Analysed& design : AllDesigns()) {
    SCOPED_TRACE(design.name);
    const CascadeNoise noise = NoiseOf(design);
    // Noise and integral are made again from the same inputs that EveryView uses, so the figures
    // on the plot can be held against them.
    const auto integral = std::get<NoiseIntegral>(noise.Integrate(10, 100e3));
    const ResponsePlot plot = EveryView(design)[4];
    // The dominant source comes first and the total second; the pixel check below relies on this
    // order.
    ASSERT_EQ(plot.curves.size(), 2u);
    EXPECT_EQ(plot.curves[0].name, integral.dominant);
    const PlotText* total = TextWith(plot, " rms");
    ASSERT_TRUE(total);
    EXPECT_NEAR(NumberIn(total->text), integral.totalVoltsRms,
                integral.totalVoltsRms * 5e-4);
    ASSERT_TRUE(TextWith(plot, integral.dominant + " "));
    // Decade labels: each a tenth of the one above, evenly spaced.
    const auto labels = YLabels(plot);
    ASSERT_GE(labels.size(), 3u);
    for (std::size_t i = 1; i < labels.size(); ++i) {
      // The tolerance is relative to the upper label. The densities are tiny numbers, and a fixed
      // margin could let wrong labels through.
      EXPECT_NEAR(NumberIn(labels[i]->text) * 10, NumberIn(labels[i - 1]->text),
                  NumberIn(labels[i - 1]->text) * 1e-9);
    }
    // The total's pixels read back through the log axes.
    const double topDensity = NumberIn(labels.front()->text);
    // The labels bound one decade fewer than their number: with three of them each decade takes
    // half the height.
    const double pixelsPerDecade =
        static_cast<double>(S::kBottom - S::kTop) / (labels.size() - 1);
    std::vector<double> decadesHz;
    for (const PlotText& text : plot.texts) {
      // NumberIn leaves the K of "KHz" unscaled, so "10 KHz" becomes 10 * 1e3 here.
      if (text.row == 21)
        decadesHz.push_back(text.text.ends_with("KHz")
                                ? NumberIn(text.text) * 1e3
                                : NumberIn(text.text));
    }
    ASSERT_GE(decadesHz.size(), 2u);
    // The outer labels are taken to stand at the edges of the plot area. From 10 Hz to 100 KHz the
    // logarithm is 4, and a decade takes a quarter of the width.
    const double xDecade = static_cast<double>(S::kRight - S::kLeft) /
                           std::log10(decadesHz.back() / decadesHz.front());
    for (const auto& piece : plot.curves[1].pieces) {
      for (std::size_t i = 1; i + 1 < piece.size(); ++i) {
        const double hertz = decadesHz.front() *
                             std::pow(10.0, (piece[i].x - S::kLeft) / xDecade);
        // A density equal to the top label lies at kTop, and one a tenth of it lies one decade's
        // pixels further down.
        const double y =
            S::kTop + std::log10(topDensity / noise.OutputDensity(hertz)) *
                          pixelsPerDecade;
        EXPECT_NEAR(piece[i].y, y, 1.0) << piece[i].x;
      }
    }
  }
}

TEST(ViewPlotTest, ViewWordsNameTheirViews) {
  const std::vector<std::pair<std::string_view, PlotView>> words = {
      {"magnitude", PlotView::kMagnitude},
      {"phase", PlotView::kPhase},
      {"delay", PlotView::kDelay},
      {"step", PlotView::kStep},
      {"noise", PlotView::kNoise}};
  for (const auto& [word, view] : words) {
    EXPECT_EQ(PlotViewNamed(word), view) << word;
  }
  // Words match exactly: a capital letter, an extra letter or no word at all gives no view.
  EXPECT_EQ(PlotViewNamed("Phase"), std::nullopt);
  EXPECT_EQ(PlotViewNamed("magnitudes"), std::nullopt);
  EXPECT_EQ(PlotViewNamed(""), std::nullopt);
}

}  // namespace
}  // namespace kelvanor
