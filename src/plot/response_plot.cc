/*
 * Builds the magnitude view of the response screen as plot data. LayOutResponsePlot takes either a
 * finished analysis or a fault: a fault gets the bare frame with a notice, while an analysis is
 * gathered into a MagnitudePanel and passed to MagnitudePlotTitled. That function starts from the
 * same frame and adds grid, curves, legend, axis labels and panel. YOfDb is the one mapping from
 * decibels to pixel rows, shared by grid, labels and curves, so they stay aligned.
 */
#include "plot/response_plot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/engineering_text.h"
#include "plot/plot_layout.h"

namespace kelvanor {

namespace {

using S = PlotScale;

constexpr int kDbLabelLastColumn = kPlotYLabelLastColumn;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 20;
constexpr std::string_view kPrompt = "Press any key to return to the results.";

// The panel's four rows take 23 to 26, so warnings start right below them.
constexpr int kWarningFirstRow = 27;
constexpr int kWarningRows = 2;
// From column 3 this reaches column 78 of the 80.
constexpr int kWarningWidth = 76;

// Half power: 10 times the base-10 logarithm of 0.5.
constexpr double kMinusThreeDb = -3.0102999566398120;

constexpr double PixelsPerDb() {
  return (S::kBottom - S::kTop) / (S::kTopDb - S::kBottomDb);
}

// Rows grow downwards, so lower levels give larger y. The result is neither rounded nor limited to
// the plot area; ClippedCurve needs the values outside it to find where a curve crosses an edge.
double YOfDb(double db) { return S::kTop + (S::kTopDb - db) * PixelsPerDb(); }

// The trailing space belongs to the word, so an order outside 1 to 3 leaves no double space in the
// title.
std::string_view OrderWord(int order) {
  switch (order) {
    case 1:
      return "FIRST ORDER ";
    case 2:
      return "SECOND ORDER ";
    case 3:
      return "THIRD ORDER ";
    default:
      return "";
  }
}

void AddGrid(ResponsePlot& plot) {
  AddFrequencyGrid(plot);
  // Leaves out both end levels, where the area's outline already runs. The lighter line appears
  // only if the steps hit 0 exactly.
  for (double db = S::kTopDb - S::kDbPerGridLine; db > S::kBottomDb;
       db -= S::kDbPerGridLine) {
    const int y = static_cast<int>(std::lround(YOfDb(db)));
    plot.lines.push_back({{S::kLeft + 1, y},
                          {S::kRight - 1, y},
                          db == 0 ? kLightGrey : kDarkGrey});
  }
  const int y = static_cast<int>(std::lround(YOfDb(kMinusThreeDb)));
  AddDashedLine(plot, {S::kLeft + 1, y}, S::kRight - 1, false, kWhite);
}

void AddAxisLabels(ResponsePlot& plot, double cutoffHz) {
  for (double db = S::kTopDb; db >= S::kBottomDb; db -= S::kDbPerGridLine) {
    const std::string text =
        (db > 0 ? "+" : "") + std::to_string(static_cast<int>(db));
    // Text row r has its centre at pixel 16r - 8, so y = 40 gives (40 + 8) / 16 = 3, the row
    // covering 32 to 47. Other positions round down to the row whose centre is at or above y.
    const int row = static_cast<int>(std::lround(YOfDb(db) + 8)) / 16;
    // Right-aligned to column 11: "-20" starts at 12 - 3 = 9.
    plot.texts.push_back(
        {row, kDbLabelLastColumn + 1 - static_cast<int>(text.size()), text,
         kWhite});
  }
  plot.texts.push_back({kPlotLegendRow, kDbLabelLastColumn - 1, "dB", kWhite});
  AddFrequencyLabels(plot, cutoffHz);
}

PlotCurve MagnitudeCurve(std::string name, std::uint8_t colour,
                         const CircuitResponse& response, double cutoffHz) {
  return ClippedCurve(
      std::move(name), colour, [&](int x) -> std::optional<double> {
        // The lambda holds references to `response` and `cutoffHz`, which is sound because
        // ClippedCurve calls it before returning. A frequency without a value becomes a gap in the
        // curve.
        const auto point = response.At(FrequencyAtX(cutoffHz, x));
        if (!point) return std::nullopt;
        return YOfDb(point->magnitudeDb);
      });
}

std::string WithSign(double percent) {
  // Zero also gets a plus; a negative number's sign is left to FixedText.
  return (percent >= 0 ? "+" : "") + FixedText(percent, 2) + " %";
}

std::string Range(double lowHz, double highHz) {
  return FrequencyText(lowHz, 4) + " to " + FrequencyText(highHz, 4);
}

void AddPanel(ResponsePlot& plot, double cutoffHz,
              const MagnitudePanel& panel) {
  const OpAmpLimits& opAmp = panel.opAmp;
  const ToleranceSpread* spread = panel.spread;
  // Left and right entries share a row, and the right one's row++ moves on to the next. Adding an
  // entry between such a pair, or swapping the two, would break the alignment.
  int row = kPanelFirstRow;
  AddPanelRow(plot, row, kLeftLabelColumn, "Cut off", kLeftValueColumn,
              FrequencyText(cutoffHz, 4));
  // The range from the 2.5 to the 97.5 percentile holds the middle 95 %. `spread` may be null, and
  // then this and the worst case show a dash.
  AddPanelRow(plot, row++, kRightLabelColumn, "95 % spread", kRightValueColumn,
              spread ? Range(spread->p2_5Hz, spread->p97_5Hz) : "-");
  AddPanelRow(plot, row, kLeftLabelColumn, "-3 dB ideal", kLeftValueColumn,
              FrequencyText(panel.idealF3dbHz, 4) + " " +
                  WithSign(panel.idealF3dbErrorPercent));
  AddPanelRow(plot, row++, kRightLabelColumn, "Worst case", kRightValueColumn,
              spread ? Range(spread->worstLowHz, spread->worstHighHz) : "-");
  AddPanelRow(plot, row, kLeftLabelColumn, "-3 dB chosen", kLeftValueColumn,
              FrequencyText(panel.chosenF3dbHz, 4) + " " +
                  WithSign(panel.chosenF3dbErrorPercent));
  AddPanelRow(
      plot, row++, kRightLabelColumn, "Passband top", kRightValueColumn,
      opAmp.upperF3dbHz ? FrequencyText(*opAmp.upperF3dbHz, 3) : "none");
  AddPanelRow(plot, row, kLeftLabelColumn, "Op-amp GBW", kLeftValueColumn,
              FrequencyText(opAmp.opAmp.gainBandwidthHz, 3) +
                  (panel.opAmpLine ? " " + *panel.opAmpLine : ""));
  // A low-pass has no lower edge: what the op-amp does is move its top.
  if (opAmp.upperShiftPercent) {
    AddPanelRow(plot, row, kRightLabelColumn, "Op-amp shift", kRightValueColumn,
                WithSign(*opAmp.upperShiftPercent));
  } else {
    AddPanelRow(plot, row, kRightLabelColumn, "Passband", kRightValueColumn,
                opAmp.passbandDecades
                    ? FixedText(*opAmp.passbandDecades, 2) + " decades"
                    : "none");
  }
  int warningRow = kWarningFirstRow;
  const auto& fitWarning = panel.fitWarning;
  if (opAmp.warning || fitWarning) {
    const std::string warning = opAmp.warning && fitWarning
                                    ? *opAmp.warning + "; " + *fitWarning
                                    : opAmp.warning.value_or(*fitWarning);
    // The lines are strings of their own, not views into the capitalised temporary, so they can be
    // moved into the plot. Words beyond the second line are dropped.
    for (std::string& line :
         Wrapped(Capitalised(warning), kWarningWidth, kWarningRows)) {
      plot.texts.push_back(
          {warningRow++, kLeftLabelColumn, std::move(line), kLightRed});
    }
  }
}

void AddFault(ResponsePlot& plot, double cutoffHz, const AnalysisFault& fault) {
  constexpr int kFirstColumn = S::kLeft / 8 + 1;
  // Two characters narrower than the plot area, so a full line of the reason stays clear of the
  // outline.
  constexpr int kWidth = (S::kRight - S::kLeft) / 8 - 2;
  const int middleX = (S::kLeft + S::kRight) / 2;
  constexpr std::string_view kNotice = "THE RESPONSE CANNOT BE COMPUTED";
  // Dividing the sum by 32 halves it and converts pixels to text rows at once. The notice lands
  // two rows above the area's middle row, and after the += 2 below the reason starts on that
  // middle row with one blank row between.
  int row = (S::kTop + S::kBottom) / 32 - 1;
  plot.texts.push_back(
      {row, CentredColumn(middleX, kNotice), std::string(kNotice), kLightRed});
  row += 2;
  for (std::string& line : Wrapped(Capitalised(fault.reason), kWidth, 3)) {
    // Measured before the line is moved from in the next statement. The maximum keeps a long line
    // from starting left of the plot area.
    const int column = std::max(CentredColumn(middleX, line), kFirstColumn);
    plot.texts.push_back({row++, column, std::move(line), kWhite});
  }
  AddPanelRow(plot, kPanelFirstRow, kLeftLabelColumn, "Cut off",
              kLeftValueColumn, FrequencyText(cutoffHz, 4));
}

ResponsePlot Framed(std::string title) {
  ResponsePlot plot;
  plot.boxes = {kPlotFrame, kPlotAreaBox, kPlotPanel};
  // The title is padded to all 80 columns, so it starts at column 1 and fills the row.
  plot.texts.push_back({kPlotTitleRow, 1, CentredInScreen(title), kYellow});
  plot.prompt = {kPromptRow, kPromptColumn, std::string(kPrompt), kYellow};
  return plot;
}

}  // namespace

ResponsePlot FramedPlot(std::string title) { return Framed(std::move(title)); }

ResponsePlot MagnitudePlotTitled(std::string title, double cutoffHz,
                                 const DesignResponses& responses,
                                 const MagnitudePanel& panel) {
  ResponsePlot plot = Framed(std::move(title));
  // Framed does not set this, so a fault's plot keeps the default.
  plot.computable = true;
  AddGrid(plot);
  // Where they coincide, the chosen parts' curve shows on top.
  plot.curves.push_back(MagnitudeCurve("chosen with the op-amp", kLightRed,
                                       responses.chosenWithOpAmp, cutoffHz));
  plot.curves.push_back(
      MagnitudeCurve("ideal", kLightCyan, responses.ideal, cutoffHz));
  plot.curves.push_back(
      MagnitudeCurve("chosen", kYellow, responses.chosen, cutoffHz));
  // Colours are repeated by hand from the curves above and the dashed line in AddGrid; change them
  // together.
  AddLegend(plot, {{"IDEAL", kLightCyan},
                   {"CHOSEN", kYellow},
                   {"OP-AMP " + FrequencyText(responses.gainBandwidthHz, 3),
                    kLightRed},
                   {"-3 dB", kWhite}});
  AddAxisLabels(plot, cutoffHz);
  AddPanel(plot, cutoffHz, panel);
  return plot;
}

ResponsePlot LayOutResponsePlot(
    int order, double cutoffHz,
    const std::variant<DesignAnalysis, AnalysisFault>& analysis,
    const std::optional<std::string>& fitWarning,
    const std::optional<std::string>& opAmpLine) {
  std::string title =
      "VORN - " + std::string(OrderWord(order)) + "HIGH-PASS FILTER RESPONSE";
  // The title is moved only on the branch that returns, so it is still intact for the normal path
  // below.
  if (const auto* fault = std::get_if<AnalysisFault>(&analysis)) {
    ResponsePlot plot = Framed(std::move(title));
    AddFault(plot, cutoffHz, *fault);
    return plot;
  }
  const auto& result = std::get<DesignAnalysis>(analysis);
  const DesignSummary& summary = result.summary;
  // Filled by position, so the order must match MagnitudePanel's members. The spread is passed as
  // a pointer into `analysis`, or null if there is none, and AddPanel reads it only during this
  // call.
  const MagnitudePanel panel{summary.ideal.f3dbHz,
                             summary.ideal.f3dbErrorPercent,
                             summary.chosen.f3dbHz,
                             summary.chosen.f3dbErrorPercent,
                             result.spread ? &*result.spread : nullptr,
                             summary.opAmp,
                             fitWarning,
                             opAmpLine};
  return MagnitudePlotTitled(
      std::move(title), cutoffHz,
      {result.ideal, result.chosen, result.chosenWithOpAmp,
       summary.opAmp.opAmp.gainBandwidthHz},
      panel);
}

}  // namespace kelvanor
