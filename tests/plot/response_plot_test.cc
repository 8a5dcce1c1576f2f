/*
 * Checks the response plot as a list of texts, lines, boxes and curves, without drawing it. Plot
 * designs a filter, analyses it and lays the result out; the tests then find texts by cell or by
 * words and compare them with the analysis that the layout was given. Text positions are cells of
 * 8 x 16 pixels counted from 1, whereas lines, boxes and curves are in pixels.
 */
#include "plot/response_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/engineering_text.h"
#include "design_formulas.h"

namespace kelvanor {
namespace {

using testing::Formula;
using testing::IdealParts;
using testing::RoundedToSeries;
using S = PlotScale;

// Keeps the analysis beside the plot made from it, so that a test can take its expected figures
// from the same run.
struct Plotted {
  std::variant<DesignAnalysis, AnalysisFault> analysis;
  ResponsePlot plot;
};

// The chosen parts are the ideal ones rounded to the series of the tolerance, so both circuits
// differ only by that rounding.
Plotted Plot(Formula formula, int order, double cutoffHz, int tolerance) {
  const CircuitParts ideal = IdealParts(formula, cutoffHz);
  auto analysis = AnalyseDesign({cutoffHz, static_cast<double>(tolerance),
                                 ideal, RoundedToSeries(ideal, tolerance)});
  ResponsePlot plot = LayOutResponsePlot(order, cutoffHz, analysis);
  // The analysis may be moved only now, after the layout has read it.
  return {std::move(analysis), std::move(plot)};
}

// Matches the cell where a text starts, not the cells it covers. The pointer leads into `plot`, so
// it must not be used after the plot is gone; nullptr means no text starts there.
const PlotText* TextAt(const ResponsePlot& plot, int row, int column) {
  for (const PlotText& text : plot.texts) {
    if (text.row == row && text.column == column) return &text;
  }
  return nullptr;
}

// Returns the first text that contains the words, wherever it stands, so a caller that cares about
// the place must check it too.
const PlotText* TextWith(const ResponsePlot& plot, std::string_view words) {
  for (const PlotText& text : plot.texts) {
    if (text.text.find(words) != std::string::npos) return &text;
  }
  return nullptr;
}

// Inverts the logarithmic x axis. At 128 pixels a decade and a lowest ratio of 0.01, a cutoff of
// 100 kHz puts 1 kHz at kLeft and the cutoff itself 256 pixels further right.
double FrequencyOfX(double cutoffHz, double x) {
  return cutoffHz * S::kLowestRatio *
         std::pow(10.0, (x - S::kLeft) / S::kPixelsPerDecade);
}

TEST(ResponsePlotTest, TitleRowAndPromptInTheProgramsStyle) {
  const ResponsePlot plot = Plot(Formula::kThirdOrderMended, 3, 1000, 1).plot;
  const PlotText* title = TextAt(plot, 1, 1);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text.size(), 80u);
  // The 44 characters are centred in the 80 columns: (80 - 44) / 2 = 18 blanks come first.
  EXPECT_EQ(title->text.substr(18, 44),
            "VORN - THIRD ORDER HIGH-PASS FILTER RESPONSE");
  EXPECT_EQ(title->colour, kYellow);
  EXPECT_EQ(plot.prompt.row, 30);
  EXPECT_EQ(plot.prompt.column, 20);
  EXPECT_EQ(plot.prompt.text, "Press any key to return to the results.");
  EXPECT_EQ(plot.prompt.colour, kYellow);
  ASSERT_FALSE(plot.boxes.empty());
  EXPECT_EQ(plot.boxes[0].topLeft, (PlotPoint{1, 18}));
  // Row 30 starts at y = 29 * 16 = 464, so the frame ends on the last pixel line above the prompt.
  EXPECT_EQ(plot.boxes[0].bottomRight, (PlotPoint{638, 463}));
  EXPECT_EQ(plot.boxes[0].fill, kBlue);
}

// Texts between the title row and the prompt row lie inside the frame,
// whole cells of the 80 x 30 grid.
TEST(ResponsePlotTest, EveryTextInsideTheScreenAndTheFrame) {
  // Cutoffs from 1 Hz to 36 MHz vary the length of the frequency texts.
  for (const auto& [formula, order, cutoff] :
       {std::tuple{Formula::kFirstOrder, 1, 1.0},
        std::tuple{Formula::kSecondOrder, 2, 36e6},
        std::tuple{Formula::kThirdOrderMended, 3, 1e5}}) {
    const ResponsePlot plot = Plot(formula, order, cutoff, 5).plot;
    for (const PlotText& text : plot.texts) {
      const int last = text.column + static_cast<int>(text.text.size()) - 1;
      EXPECT_TRUE(text.row >= 1 && text.row <= 30) << text.text;
      if (text.row == 1 || text.row == 30) {
        EXPECT_TRUE(text.column >= 1 && last <= 80) << text.text;
      } else {
        // The frame's sides, at x = 1 and x = 638, run through columns 1 and 80, so texts between
        // them have to keep off both.
        EXPECT_TRUE(text.column >= 2 && last <= 79) << text.text;
      }
    }
  }
}

TEST(ResponsePlotTest, AxesLabelledOnTheirGridLines) {
  const ResponsePlot plot = Plot(Formula::kSecondOrder, 2, 1000, 1).plot;
  // dB: every 10 dB, right-aligned before the plot area, centred on its
  // line (line y = 16 row - 8).
  const std::pair<int, const char*> dbLabels[] = {
      {4, "+10"}, {6, "0"}, {8, "-10"}, {20, "-70"}};
  // Each label ends in column 11: "+10" starts in column 9 and "0" in column 11. Ten dB are two
  // rows, so -70 stands 16 rows below +10.
  for (const auto& [row, label] : dbLabels) {
    const PlotText* text =
        TextAt(plot, row, 12 - static_cast<int>(strlen(label)));
    ASSERT_TRUE(text) << label;
    EXPECT_EQ(text->text, label);
  }
  // Frequency: the decades from 0.01 to 100 x the cutoff.
  const char* decades[] = {"10 Hz", "100 Hz", "1 KHz", "10 KHz", "100 KHz"};
  for (int i = 0; i < 5; ++i) {
    const PlotText* text = TextWith(plot, decades[i]);
    ASSERT_TRUE(text) << decades[i];
    EXPECT_EQ(text->row, 21);
    // The label starts at 8 * (column - 1) and half its width is 4 pixels a character. Whole
    // columns can miss the grid line by up to 4 pixels; the last label, at the right edge, is
    // allowed four columns.
    const double middle = 8.0 * (text->column - 1) + 4.0 * text->text.size();
    EXPECT_LE(std::fabs(middle - (S::kLeft + 128 * i)), i < 4 ? 4 : 32)
        << decades[i];
  }
  // Decade lines light grey, the others dark grey, none on the outline.
  int decadeLines = 0;
  for (const PlotLine& line : plot.lines) {
    EXPECT_GT(line.from.x, S::kLeft);
    EXPECT_LT(line.to.x, S::kRight);
    if (line.from.x == line.to.x && line.colour == kLightGrey) {
      EXPECT_EQ((line.from.x - S::kLeft) % S::kPixelsPerDecade, 0);
      ++decadeLines;
    }
  }
  // Of the five labelled decades the first and last fall on the outline, which leaves 100 Hz, 1
  // kHz and 10 kHz.
  EXPECT_EQ(decadeLines, 3);
}

// Each curve crosses the -3 dB line where its circuit's -3 dB point lies,
// to a pixel; and stays inside the plot area.
TEST(ResponsePlotTest, CurvesCrossMinusThreeDbAtTheAnalysedPoints) {
  const Plotted plotted = Plot(Formula::kThirdOrderMended, 3, 1e5, 10);
  const auto& analysis = std::get<DesignAnalysis>(plotted.analysis);
  const ResponsePlot& plot = plotted.plot;
  ASSERT_EQ(plot.curves.size(), 3u);
  // In the order of plot.curves: with the op-amp, ideal, chosen.
  const double edges[] = {*analysis.summary.opAmp.lowerF3dbHz,
                          analysis.summary.ideal.f3dbHz,
                          analysis.summary.chosen.f3dbHz};
  // The plot area starts at +10 dB and 32 pixels are 10 dB, so -3.0103 dB, half power, lies about
  // 41.6 pixels below kTop.
  const double minusThreeY = S::kTop + (10 + 3.0103) * 3.2;
  for (std::size_t c = 0; c < plot.curves.size(); ++c) {
    std::optional<double> crossingX;
    for (const auto& piece : plot.curves[c].pieces) {
      for (std::size_t i = 0; i < piece.size(); ++i) {
        EXPECT_TRUE(piece[i].y >= S::kTop && piece[i].y <= S::kBottom);
        // y grows downwards, so a rising response passes from above minusThreeY to below it in
        // number. Only the first such step counts; the op-amp curve's later fall goes the other
        // way.
        if (i > 0 && !crossingX && piece[i - 1].y > minusThreeY &&
            piece[i].y <= minusThreeY) {
          crossingX = piece[i].x;
        }
      }
    }
    ASSERT_TRUE(crossingX) << plot.curves[c].name;
    // Two pixels are 2 / 128 = 0.0156 decade, about 3.7 % in frequency.
    EXPECT_NEAR(std::log10(FrequencyOfX(1e5, *crossingX) / edges[c]), 0,
                2.0 / S::kPixelsPerDecade)
        << plot.curves[c].name;
  }
  // -120 dB at a hundredth of the cutoff: the curve enters at the bottom.
  EXPECT_EQ(plot.curves[2].pieces.front().front().y, S::kBottom);
  // With the op-amp the response falls again inside the plot.
  EXPECT_LT(plot.curves[0].pieces.back().back().y, S::kBottom);
}

TEST(ResponsePlotTest, PanelGivesTheFiguresOfTheAnalysis) {
  const Plotted plotted = Plot(Formula::kThirdOrderMended, 3, 1e5, 10);
  const auto& analysis = std::get<DesignAnalysis>(plotted.analysis);
  const ResponsePlot& plot = plotted.plot;
  // A missing text gives "(none)", so the comparison fails with a message instead of reading
  // through a null pointer.
  const auto valueAfter = [&](int row, int column) {
    const PlotText* text = TextAt(plot, row, column);
    return text ? text->text : std::string("(none)");
  };
  EXPECT_EQ(valueAfter(23, 3), "Cut off");
  EXPECT_EQ(valueAfter(23, 18), "100 KHz");
  EXPECT_EQ(valueAfter(23, 42), "95 % spread");
  EXPECT_EQ(valueAfter(23, 57), FrequencyText(analysis.spread->p2_5Hz, 4) +
                                    " to " +
                                    FrequencyText(analysis.spread->p97_5Hz, 4));
  EXPECT_EQ(valueAfter(25, 3), "-3 dB chosen");
  const double error = analysis.summary.chosen.f3dbErrorPercent;
  // The plus sign is added here for zero and positive errors.
  EXPECT_EQ(valueAfter(25, 18),
            FrequencyText(analysis.summary.chosen.f3dbHz, 4) + " " +
                (error >= 0 ? "+" : "") + FixedText(error, 2) + " %");
  EXPECT_EQ(valueAfter(25, 42), "Passband top");
  EXPECT_EQ(valueAfter(25, 57),
            FrequencyText(*analysis.summary.opAmp.upperF3dbHz, 3));
  // The warning as a sentence, wrapped into the panel's last two rows.
  std::string shown;
  for (int row : {27, 28}) {
    if (const PlotText* line = TextAt(plot, row, 3)) {
      EXPECT_EQ(line->colour, kLightRed);
      // Starting in column 3, 76 characters end in column 78, inside the frame.
      EXPECT_LE(line->text.size(), 76u);
      shown += (shown.empty() ? "" : " ") + line->text;
    }
  }
  std::string warning = analysis.summary.opAmp.warning.value_or("(none)");
  // The panel's sentence begins with a capital, the only difference allowed from the warning in
  // the analysis.
  warning.front() = 'P';
  EXPECT_EQ(shown, warning);
  EXPECT_EQ(shown.rfind("Passband under one decade", 0), 0u);
  // A design with a wide passband has no warning.
  EXPECT_FALSE(TextAt(Plot(Formula::kSecondOrder, 2, 1000, 1).plot, 27, 3));
}

TEST(ResponsePlotTest, AResponseThatCannotBeComputedSaysSo) {
  CircuitParts ideal = IdealParts(Formula::kSecondOrder, 1000);
  CircuitParts chosen = ideal;
  // One infinite part is enough to make the analysis fail; index 0 is the part that the notice
  // calls C1.
  chosen.capacitorsFarads[0] = HUGE_VAL;
  const ResponsePlot plot =
      LayOutResponsePlot(2, 1000, AnalyseDesign({1000, 1, ideal, chosen}));
  EXPECT_FALSE(plot.computable);
  EXPECT_TRUE(plot.curves.empty());
  EXPECT_TRUE(plot.lines.empty());
  const PlotText* notice = TextWith(plot, "THE RESPONSE CANNOT BE COMPUTED");
  ASSERT_TRUE(notice);
  EXPECT_TRUE(TextWith(plot, "Chosen C1 is infinite"));
  EXPECT_EQ(plot.prompt.text, "Press any key to return to the results.");
  // A damaged cutoff shows no number either.
  const ResponsePlot noCutoff = LayOutResponsePlot(
      2, std::nan(""), AnalyseDesign({std::nan(""), 1, ideal, ideal}));
  // The part values are sound here, so only the cutoff can bring in a "nan" or "inf"; the notice
  // about an infinite part, which contains "inf", belongs to the other plot.
  EXPECT_EQ(TextAt(noCutoff, 23, 18)->text, "-");
  for (const PlotText& text : noCutoff.texts) {
    EXPECT_EQ(text.text.find("nan"), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find("inf"), std::string::npos) << text.text;
  }
}

}  // namespace
}  // namespace kelvanor
