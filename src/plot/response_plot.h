#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/design_analysis.h"
#include "graphics/palette.h"

namespace kelvanor {

// The response screen as data, in the coordinates of the 640 x 480 graphics
// screen and its 80 x 30 text cells of 8 x 16 pixels (rows and columns from
// 1), colours as indexes of the 16-colour PC palette. No drawing: the
// program's screen and a vector picture both draw from it, in this order:
// the boxes, the lines, the curves, then the texts, each of whose cells is
// drawn whole, glyph in its colour on black, as on the schematic screen.

struct PlotPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// An outline, and its inside filled.
struct PlotBox {
  PlotPoint topLeft;
  PlotPoint bottomRight;
  std::uint8_t outline = 0;
  std::uint8_t fill = 0;
};

// A straight line, both end points included.
struct PlotLine {
  PlotPoint from;
  PlotPoint to;
  std::uint8_t colour = 0;
};

// A curve as polylines: one piece for each stretch inside the plot area.
struct PlotCurve {
  std::string name;
  std::uint8_t colour = 0;
  std::vector<std::vector<PlotPoint>> pieces;
};

struct PlotText {
  int row = 1;
  int column = 1;
  std::string text;  // code page 437 (the response plot's are ASCII)
  std::uint8_t colour = 0;
};

// The plot area and its scales: x is log frequency from
// kLowestRatio to kHighestRatio times the cutoff, y is dB from kTopDb to
// kBottomDb; each grid line lies on the middle pixel row or column of a
// text cell, so its label centres on it.
struct PlotScale {
  static constexpr int kLeft = 96;
  static constexpr int kRight = 608;
  static constexpr int kTop = 56;
  static constexpr int kBottom = 312;
  static constexpr double kLowestRatio = 0.01;
  static constexpr double kHighestRatio = 100;
  static constexpr int kPixelsPerDecade = 128;
  static constexpr double kTopDb = 10;
  static constexpr double kBottomDb = -70;
  static constexpr double kDbPerGridLine = 10;
};

struct ResponsePlot {
  std::vector<PlotBox> boxes;
  std::vector<PlotLine> lines;  // the grid, then the -3 dB line in dashes
  // The chosen parts with the op-amp, the ideal parts, the chosen parts.
  std::vector<PlotCurve> curves;
  std::vector<PlotText> texts;
  // The line the screen shows while it waits for a key; a picture of the
  // plot leaves it out.
  PlotText prompt;
  // False for a design whose response cannot be computed: no grid, no
  // curves; the plot area says so and gives the reason.
  bool computable = false;
};

// The response screen of a design of `order` for `cutoffHz`, from what
// AnalyseDesign gave for it; `fitWarning` (the parts miss the cutoff) joins
// the op-amp's warning in the panel; `opAmpLine` (the op-amp and its noise,
// a few words) follows the op-amp's gain-bandwidth on its row, whatever the
// warning.
ResponsePlot LayOutResponsePlot(
    int order, double cutoffHz,
    const std::variant<DesignAnalysis, AnalysisFault>& analysis,
    const std::optional<std::string>& fitWarning = std::nullopt,
    const std::optional<std::string>& opAmpLine = std::nullopt);

}  // namespace kelvanor
