#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/design_analysis.h"
#include "design/filter_design.h"

namespace kelvanor {

// The response screen laid out on the 640 x 480 graphics screen, before
// anything is drawn: every line as a polyline in pixels and every text at
// its cell of the 80 x 30 grid, each in a PC palette colour. Pure: the
// drawing only follows it.

// The plot's box and its scales: magnitude in dB from kTopDb down to
// kBottomDb, frequency on a log axis over kDecades decades from
// kLowestCutoffRatio x the cutoff. Grid lines fall on the middles of text
// rows, so each tick label stands level with its line.
struct PlotArea {
  static constexpr int kLeft = 48;
  static constexpr int kRight = 592;
  static constexpr int kTop = 40;
  static constexpr int kBottom = 328;
  static constexpr double kTopDb = 10;
  static constexpr double kBottomDb = -80;
  static constexpr double kDbPerGridLine = 10;
  static constexpr double kLowestCutoffRatio = 0.01;
  static constexpr int kDecades = 4;
};

// The pixel column of `frequencyHz` and the frequency at column `x` for a
// positive finite cutoff, and the pixel row of a magnitude; not rounded, and
// not held within the box.
double XOfFrequency(double frequencyHz, double cutoffHz);
double FrequencyAtX(double x, double cutoffHz);
double YOfDb(double magnitudeDb);

// What a line of the plot shows; the drawing order is that of the list.
enum class PlotLineRole {
  kMinorGrid,
  kMajorGrid,
  kFrame,
  kMinusThreeDb,
  kOpAmpCurve,
  kIdealCurve,
  kChosenCurve,
};

struct PlotPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// Points joined by straight lines; a single point is a dot.
struct PlotPolyline {
  PlotLineRole role = PlotLineRole::kFrame;
  std::uint8_t colour = 15;
  std::vector<PlotPoint> points;
};

// A text in code page 437 from `row`, `column` (both from 1), on black.
struct PlotText {
  int row = 1;
  int column = 1;
  std::string text;
  std::uint8_t colour = 15;
};

struct ResponsePlot {
  std::vector<PlotPolyline> lines;
  std::vector<PlotText> texts;
};

// The response screen of `design` with the analysis made of it: the title,
// the grid, the scales, the legend, the -3 dB line, the three curves (ideal
// parts, chosen parts, chosen parts with the analysis's op-amps), each
// clipped to the box and broken where it leaves it, and the panel: requested
// cutoff, the -3 dB points, the 95 % spread, the passband's upper edge and
// the analysis's warning. For a fault the curves are left out and the panel
// says that the response cannot be computed, and why.
ResponsePlot LayOutResponse(
    const FilterDesign& design,
    const std::variant<DesignAnalysis, AnalysisFault>& analysis);

}  // namespace kelvanor
