/*
 * Lays out the response screen as data: polylines in pixels and texts in character cells, with
 * nothing drawn here. LayOutResponse appends the grid, the -3 dB line and the scales first, then
 * either the curves, legend and result panel or a fault message. The order of the appended lines
 * matters, since a later line covers an earlier one where they cross. The grid, curves and labels
 * share the same two pixel scales, which keeps them aligned.
 */
#include "response/response_plot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/engineering_text.h"
#include "console/palette.h"
#include "console/screen_model.h"
#include "results/value_display.h"

namespace kelvanor {
namespace {

// 544 pixels over 4 decades give 136 pixels per decade.
constexpr double kPixelsPerDecade =
    double(PlotArea::kRight - PlotArea::kLeft) / PlotArea::kDecades;
// 288 pixels over 90 dB give 3.2 pixels per dB; the dB limits are doubles, so the division keeps
// its fraction.
constexpr double kPixelsPerDb = (PlotArea::kBottom - PlotArea::kTop) /
                                (PlotArea::kTopDb - PlotArea::kBottomDb);
constexpr double kMinusThreeDb = -3;

constexpr std::uint8_t kTitleColour = kYellow;
constexpr std::uint8_t kLabelColour = kLightGrey;
constexpr std::uint8_t kPanelLabelColour = kYellow;
constexpr std::uint8_t kPanelValueColour = kWhite;
constexpr std::uint8_t kFaultColour = kLightRed;

struct LineStyle {
  PlotLineRole role;
  std::uint8_t colour;
};
constexpr LineStyle kMinorGrid = {PlotLineRole::kMinorGrid, kBlue};
constexpr LineStyle kMajorGrid = {PlotLineRole::kMajorGrid, kDarkGrey};
constexpr LineStyle kFrame = {PlotLineRole::kFrame, kLightGrey};
constexpr LineStyle kMinusThreeDbLine = {PlotLineRole::kMinusThreeDb,
                                         kLightRed};
constexpr LineStyle kOpAmpCurve = {PlotLineRole::kOpAmpCurve, kLightMagenta};
constexpr LineStyle kIdealCurve = {PlotLineRole::kIdealCurve, kLightCyan};
constexpr LineStyle kChosenCurve = {PlotLineRole::kChosenCurve, kLightGreen};

// The -3 dB line is dashed so that it does not pass for a grid line.
constexpr int kDashPixels = 6;
// Dash and gap together repeat every 10 pixels.
constexpr int kGapPixels = 4;

// Centred on the title row.
constexpr std::array<std::string_view, 3> kTitles = {
    "VORN - FIRST ORDER HIGH-PASS FILTER - RESPONSE",
    "VORN - SECOND ORDER HIGH-PASS FILTER - RESPONSE",
    "VORN - THIRD ORDER HIGH-PASS FILTER - RESPONSE",
};

constexpr int kDbLabelColumn = 3;
constexpr int kDbLabelWidth = 3;
constexpr int kFrequencyLabelRow = 22;
constexpr int kCaptionRow = 2;

// Two box-drawing strokes in the curve's colour, then its name.
struct LegendEntry {
  int column;
  LineStyle style;
  std::string_view name;
};
constexpr std::array<LegendEntry, 4> kLegend = {{
    {12, kIdealCurve, "ideal parts"},
    {28, kChosenCurve, "chosen parts"},
    {45, kOpAmpCurve, "op-amps"},
    {68, kMinusThreeDbLine, "-3 dB"},
}};
constexpr std::string_view kLegendStroke = "\xC4\xC4 ";
constexpr std::string_view kOpAmpLegendSuffix = " GBW";

constexpr int kPanelLabelColumn = 3;
constexpr int kPanelValueColumn = 18;
constexpr int kCutoffRow = 23;
constexpr int kIdealRow = 24;
constexpr int kChosenRow = 25;
constexpr int kSpreadRow = 26;
constexpr int kUpperEdgeRow = 27;
// The warning's first case on the first row, the others on the second.
constexpr int kWarningRow = 28;
constexpr int kLastPanelRow = 29;
constexpr std::string_view kWarningSeparator = "; ";
constexpr int kFaultRow = 24;
constexpr int kPromptRow = 30;
constexpr int kPromptColumn = 21;
constexpr std::string_view kPrompt = "Press any key to return to the results.";
constexpr int kFigureDigits = 4;

// Rounds to the nearest pixel, where a plain cast would cut towards zero and shift lines by up to
// a pixel.
int Rounded(double pixel) { return static_cast<int>(std::lround(pixel)); }

PlotPolyline Line(const LineStyle& style, std::vector<PlotPoint> points) {
  return {style.role, style.colour, std::move(points)};
}

// A frequency in the texts of the results panel ("1.048 KHz", ".5 Hz"),
// without their sign position: a figure the analysis found rounded to
// kFigureDigits significant digits, a typed one as it stands.
enum class Figure { kFound, kTyped };
std::string FrequencyFigure(double hertz, Figure figure = Figure::kFound) {
  // Catches NaN, infinities, zero and negative values before they reach the display scaling.
  if (!std::isfinite(hertz) || hertz <= 0) return "-";
  double shown = hertz;
  if (figure == Figure::kFound) {
    // Rounds by writing the number in scientific form and reading it back: 1047.6 is written as
    // "1.048e+03" and returns as 1048. Three digits after the point plus the one before it make
    // the four significant digits.
    std::array<char, 32> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), hertz,
                      std::chars_format::scientific, kFigureDigits - 1);
    std::from_chars(digits.data(), written.ptr, shown);
  }
  std::string text = ValueRowText(
      ScaleForDisplay(ValueKind::kFrequency, static_cast<float>(shown)));
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

// Only the plus is added here, as a negative number brings its own minus from FixedText.
std::string SignedPercent(double percent) {
  return std::string(percent >= 0 ? "+" : "") + FixedText(percent, 1) + " %";
}

// Minor lines go in first, then major ones, then the frame, so the stronger line wins where they
// meet.
void AddGrid(std::vector<PlotPolyline>& lines) {
  for (int decade = 0; decade < PlotArea::kDecades; ++decade) {
    for (int multiple = 2; multiple <= 9; ++multiple) {
      // For the multiple 2 in the first decade, log10(2) x 136 is about 40.9, which puts the line
      // at x = 89.
      const int x = Rounded(PlotArea::kLeft +
                            kPixelsPerDecade * (decade + std::log10(multiple)));
      lines.push_back(
          Line(kMinorGrid, {{x, PlotArea::kTop}, {x, PlotArea::kBottom}}));
    }
  }
  // Leaves out both ends, which the frame draws. The lines fall at x = 184, 320 and 456, the
  // middle one being the cutoff itself.
  for (int decade = 1; decade < PlotArea::kDecades; ++decade) {
    const int x = Rounded(PlotArea::kLeft + kPixelsPerDecade * decade);
    lines.push_back(
        Line(kMajorGrid, {{x, PlotArea::kTop}, {x, PlotArea::kBottom}}));
  }
  // Runs from 0 dB down to -70 dB, at y = 72 to 296 in steps of 32, again without the two edges of
  // the box.
  for (double db = PlotArea::kTopDb - PlotArea::kDbPerGridLine;
       db > PlotArea::kBottomDb; db -= PlotArea::kDbPerGridLine) {
    const int y = Rounded(YOfDb(db));
    lines.push_back(
        Line(kMajorGrid, {{PlotArea::kLeft, y}, {PlotArea::kRight, y}}));
  }
  // The first corner is repeated as the fifth point to close the rectangle.
  lines.push_back(Line(kFrame, {{PlotArea::kLeft, PlotArea::kTop},
                                {PlotArea::kRight, PlotArea::kTop},
                                {PlotArea::kRight, PlotArea::kBottom},
                                {PlotArea::kLeft, PlotArea::kBottom},
                                {PlotArea::kLeft, PlotArea::kTop}}));
}

void AddMinusThreeDbLine(std::vector<PlotPolyline>& lines) {
  // -3 dB lies 13 dB below the top: 40 + 3.2 x 13 = 81.6, drawn at y = 82.
  const int y = Rounded(YOfDb(kMinusThreeDb));
  for (int x = PlotArea::kLeft + 1; x < PlotArea::kRight;
       x += kDashPixels + kGapPixels) {
    // Keeps the last dash off the frame: it starts at x = 589 and is cut to end at 591 instead of
    // 594.
    const int end = std::min(x + kDashPixels - 1, PlotArea::kRight - 1);
    lines.push_back(Line(kMinusThreeDbLine, {{x, y}, {end, y}}));
  }
}

// One point per pixel column. Where the curve leaves the box its polyline
// ends on the edge, and the next starts on the edge where it comes back.
void AddCurve(std::vector<PlotPolyline>& lines, const LineStyle& style,
              const CircuitResponse& response, double cutoffHz) {
  PlotPolyline current = Line(style, {});
  // The previous column's point, held to the box. It is used only when no piece is open, which
  // means that the curve was outside in that column.
  std::optional<PlotPoint> edgeBefore;
  // Stores the open piece, if there is one, and empties its points; role and colour stay for the
  // next piece.
  const auto finish = [&] {
    if (!current.points.empty()) lines.push_back(current);
    current.points.clear();
  };
  for (int x = PlotArea::kLeft; x <= PlotArea::kRight; ++x) {
    const auto point = response.At(FrequencyAtX(x, cutoffHz));
    if (!point || !std::isfinite(point->magnitudeDb)) {
      // A column without a finite magnitude breaks the curve, and forgetting the edge point keeps
      // the next piece from being joined across the gap.
      finish();
      edgeBefore.reset();
      continue;
    }
    const double y = YOfDb(point->magnitudeDb);
    const PlotPoint onEdge = {
        x, std::clamp(Rounded(y), PlotArea::kTop, PlotArea::kBottom)};
    // Tests the unrounded row, so a point just outside is not drawn as if it were inside. If y is
    // 330.5 at x = 100 and 326.2 at x = 101, the new piece starts at (100, 328) and goes on to
    // (101, 326).
    if (y >= PlotArea::kTop && y <= PlotArea::kBottom) {
      if (current.points.empty() && edgeBefore) {
        current.points.push_back(*edgeBefore);
      }
      current.points.push_back({x, Rounded(y)});
    } else if (!current.points.empty()) {
      current.points.push_back(onEdge);
      finish();
    }
    edgeBefore = onEdge;
  }
  finish();
}

void AddScales(std::vector<PlotText>& texts, double cutoffHz) {
  for (double db = PlotArea::kTopDb; db >= PlotArea::kBottomDb;
       db -= PlotArea::kDbPerGridLine) {
    std::string label = std::to_string(static_cast<int>(db));
    // Right-aligns the label in three columns: "10" gets one space in front, "-80" none. The min
    // keeps the count of spaces from going below zero for a longer label.
    label.insert(0, kDbLabelWidth - std::min<int>(label.size(), kDbLabelWidth),
                 ' ');
    // The integer division finds the text cell that holds the grid line: with cells 16 pixels
    // high, y = 40 gives row 3 and y = 72 gives row 5.
    const int row = Rounded(YOfDb(db)) / kCellHeight + 1;
    texts.push_back({row, kDbLabelColumn, label, kLabelColour});
  }
  texts.push_back({kCaptionRow, kDbLabelColumn + 1, "dB", kLabelColour});
  // The dB scale does not depend on the cutoff and is already in place; without a positive finite
  // cutoff there are no frequencies to label.
  if (!std::isfinite(cutoffHz) || cutoffHz <= 0) return;
  for (int decade = 0; decade <= PlotArea::kDecades; ++decade) {
    // A cutoff of 1000 Hz gives labels for 10, 100, 1000, 10000 and 100000 Hz.
    const std::string label = FrequencyFigure(
        cutoffHz * PlotArea::kLowestCutoffRatio * std::pow(10.0, decade));
    const int centreColumn =
        Rounded(PlotArea::kLeft + kPixelsPerDecade * decade) / kCellWidth + 1;
    // Centres the label under its decade line, then shifts it as needed so that its first
    // character is not left of column 1 and its last not right of the screen.
    const int column =
        std::clamp(centreColumn - static_cast<int>(label.size()) / 2, 1,
                   kTextColumns + 1 - static_cast<int>(label.size()));
    texts.push_back({kFrequencyLabelRow, column, label, kLabelColour});
  }
}

void AddLegend(std::vector<PlotText>& texts, const SinglePoleOpAmp& opAmp) {
  for (const LegendEntry& entry : kLegend) {
    std::string text = std::string(kLegendStroke) + std::string(entry.name);
    // The op-amp entry alone carries a figure, the gain-bandwidth its curve was computed with.
    if (entry.style.role == PlotLineRole::kOpAmpCurve) {
      text += " " + FrequencyFigure(opAmp.gainBandwidthHz) +
              std::string(kOpAmpLegendSuffix);
    }
    texts.push_back({kCaptionRow, entry.column, text, entry.style.colour});
  }
}

void AddPanelRow(std::vector<PlotText>& texts, int row, std::string_view label,
                 const std::string& value) {
  texts.push_back(
      {row, kPanelLabelColumn, std::string(label), kPanelLabelColour});
  texts.push_back({row, kPanelValueColumn, value, kPanelValueColour});
}

std::string EdgeText(const CircuitSummary& summary) {
  return FrequencyFigure(summary.f3dbHz) + "  (" +
         SignedPercent(summary.f3dbErrorPercent) + ")";
}

std::string SpreadText(const std::optional<ToleranceSpread>& spread) {
  if (!spread) return "-";
  return FrequencyFigure(spread->p2_5Hz) + " to " +
         FrequencyFigure(spread->p97_5Hz) + "  (" +
         std::to_string(spread->trials) + " trials, R " +
         ShortestText(spread->resistorTolerancePercent) + " %, C " +
         ShortestText(spread->capacitorTolerancePercent) + " %)";
}

std::string UpperEdgeText(const OpAmpLimits& limits) {
  if (!limits.upperF3dbHz) return "none";
  return FrequencyFigure(*limits.upperF3dbHz) + "  (with the op-amps)";
}

// At most the rest of the row, so that nothing wraps or scrolls.
std::string FitRow(std::string text, int column) {
  // Counts the start column itself: from column 3 of 80 there is room for 78 characters.
  const auto room = static_cast<std::size_t>(kTextColumns + 1 - column);
  if (text.size() > room) text.resize(room);
  return text;
}

void AddWarning(std::vector<PlotText>& texts, std::string_view warning) {
  const std::size_t split = warning.find(kWarningSeparator);
  // Without a separator, find returns npos and substr takes the whole warning, so one row is
  // enough. Only the first separator splits; later ones stay in the second row's text.
  const std::string_view first = warning.substr(0, split);
  texts.push_back({kWarningRow, kPanelLabelColumn,
                   FitRow(std::string(first), kPanelLabelColumn),
                   kFaultColour});
  if (split == std::string_view::npos) return;
  const std::string_view rest =
      warning.substr(split + kWarningSeparator.size());
  texts.push_back({kLastPanelRow, kPanelLabelColumn,
                   FitRow(std::string(rest), kPanelLabelColumn), kFaultColour});
}

void AddPanel(std::vector<PlotText>& texts, const DesignAnalysis& analysis) {
  const DesignSummary& summary = analysis.summary;
  AddPanelRow(texts, kIdealRow, "-3 dB ideal", EdgeText(summary.ideal));
  AddPanelRow(texts, kChosenRow, "-3 dB chosen", EdgeText(summary.chosen));
  AddPanelRow(texts, kSpreadRow, "95 % spread", SpreadText(analysis.spread));
  AddPanelRow(texts, kUpperEdgeRow, "Upper edge", UpperEdgeText(summary.opAmp));
  if (summary.opAmp.warning) AddWarning(texts, *summary.opAmp.warning);
}

void AddFaultPanel(std::vector<PlotText>& texts, const AnalysisFault& fault) {
  texts.push_back({kFaultRow, kPanelLabelColumn,
                   "The response cannot be computed:", kFaultColour});
  texts.push_back({kFaultRow + 1, kPanelLabelColumn,
                   FitRow(fault.reason + ".", kPanelLabelColumn),
                   kFaultColour});
}

}  // namespace

// The inverse of FrequencyAtX. The cutoff is 100 times the lowest frequency, so it lands two
// decades in, at 48 + 2 x 136 = 320.
double XOfFrequency(double frequencyHz, double cutoffHz) {
  return PlotArea::kLeft +
         kPixelsPerDecade *
             std::log10(frequencyHz /
                        (cutoffHz * PlotArea::kLowestCutoffRatio));
}

double FrequencyAtX(double x, double cutoffHz) {
  return cutoffHz * PlotArea::kLowestCutoffRatio *
         std::pow(10.0, (x - PlotArea::kLeft) / kPixelsPerDecade);
}

// Rows grow downwards, hence the subtraction from the top: 10 dB gives 40 and -80 dB gives 328.
double YOfDb(double magnitudeDb) {
  return PlotArea::kTop + kPixelsPerDb * (PlotArea::kTopDb - magnitudeDb);
}

ResponsePlot LayOutResponse(
    const FilterDesign& design,
    const std::variant<DesignAnalysis, AnalysisFault>& analysis) {
  const double cutoffHz = design.request.cutoffHz;
  ResponsePlot plot;
  // Orders count from 1 and titles from 0, so the order must be 1, 2 or 3 to stay inside the
  // array.
  const std::string_view title =
      kTitles[static_cast<int>(design.request.order) - 1];
  // A title of 46 characters starts at column (80 - 46) / 2 + 1 = 18.
  plot.texts.push_back({1,
                        (kTextColumns - static_cast<int>(title.size())) / 2 + 1,
                        std::string(title), kTitleColour});
  AddGrid(plot.lines);
  AddMinusThreeDbLine(plot.lines);
  AddScales(plot.texts, cutoffHz);
  // Added ahead of the fault test, so the requested cutoff is shown even when the analysis failed.
  AddPanelRow(plot.texts, kCutoffRow, "Cut Off",
              FrequencyFigure(cutoffHz, Figure::kTyped));
  if (const auto* fault = std::get_if<AnalysisFault>(&analysis)) {
    AddFaultPanel(plot.texts, *fault);
  } else {
    const auto& made = std::get<DesignAnalysis>(analysis);
    // The chosen parts' curve comes last and stays visible where the three curves run together.
    AddCurve(plot.lines, kOpAmpCurve, made.chosenWithOpAmp, cutoffHz);
    AddCurve(plot.lines, kIdealCurve, made.ideal, cutoffHz);
    AddCurve(plot.lines, kChosenCurve, made.chosen, cutoffHz);
    AddLegend(plot.texts, made.summary.opAmp.opAmp);
    AddPanel(plot.texts, made);
  }
  plot.texts.push_back(
      {kPromptRow, kPromptColumn, std::string(kPrompt), kPanelLabelColour});
  return plot;
}

}  // namespace kelvanor
