/*
 * Supplies the shared pieces of the response views: text placement and wrapping, dashed lines,
 * clipped curves, and the logarithmic frequency axis with its grid and labels. The Add functions
 * append to a ResponsePlot the caller owns, while the others only return values. FrequencyAtX and
 * XOfDecades map the same axis in opposite directions, so curves line up with the grid only while
 * both use the same scale constants.
 */
#include "plot/plot_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

using S = PlotScale;

constexpr int kDashPixels = 4;

int XOfDecades(double decades) {
  return S::kLeft +
         static_cast<int>(std::lround(decades * S::kPixelsPerDecade));
}

}  // namespace

int CentredColumn(int x, std::string_view text) {
  // Each character is 8 pixels wide, so half the text is 4 per character. At x = 100 five
  // characters give (100 - 20) / 8 + 1 = 11, covering pixels 80 to 119. Nothing is clamped here;
  // callers near an edge do that.
  return static_cast<int>(
             std::lround((x - 4.0 * static_cast<double>(text.size())) / 8)) +
         1;
}

std::string CentredInScreen(std::string_view text) {
  // The size test keeps the unsigned subtraction from wrapping. An odd spare column goes to the
  // right, and text over 80 characters is cut by the resize below.
  const std::size_t before = text.size() < kPlotScreenColumns
                                 ? (kPlotScreenColumns - text.size()) / 2
                                 : 0;
  std::string row(before, ' ');
  row += text;
  row.resize(kPlotScreenColumns, ' ');
  return row;
}

std::vector<std::string> Wrapped(std::string_view text, std::size_t width,
                                 int maxLines) {
  // Starting with one empty line means that empty text still returns one line.
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      // On the last allowed line the remaining words are dropped without a mark. Otherwise
      // emplace_back may move the strings, so `line` must not be used after it.
      if (static_cast<int>(lines.size()) == maxLines) break;
      lines.emplace_back(word);
    } else {
      line += (line.empty() ? "" : " ") + std::string(word);
    }
    start = end + 1;
  }
  // Only a word longer than `width` can make a line too long; it is cut here, not split.
  for (std::string& line : lines) line.resize(std::min(line.size(), width));
  return lines;
}

std::string Capitalised(std::string text) {
  if (!text.empty()) {
    text.front() = static_cast<char>(std::toupper(text.front()));
  }
  return text;
}

void AddPanelRow(ResponsePlot& plot, int row, int labelColumn,
                 std::string label, int valueColumn, std::string value) {
  plot.texts.push_back({row, labelColumn, std::move(label), kYellow});
  plot.texts.push_back({row, valueColumn, std::move(value), kYellow});
}

void AddDashedLine(ResponsePlot& plot, PlotPoint from, int last, bool vertical,
                   std::uint8_t colour) {
  const int start = vertical ? from.y : from.x;
  for (int at = start; at <= last; at += 2 * kDashPixels) {
    // Both ends count, hence the - 1. From 100 to 110 the dashes are 100 to 103 and 108 to 110,
    // the last cut short.
    const int end = std::min(at + kDashPixels - 1, last);
    plot.lines.push_back(vertical
                             ? PlotLine{{from.x, at}, {from.x, end}, colour}
                             : PlotLine{{at, from.y}, {end, from.y}, colour});
  }
}

// Walks the columns left to right, comparing each sample with the one before. A missing or
// non-finite sample ends the piece, and the next sample inside starts a new one. Two successive
// samples outside add nothing, even if they lie on opposite sides of the area.
PlotCurve ClippedCurve(std::string name, std::uint8_t colour,
                       const std::function<std::optional<double>(int)>& yAt) {
  PlotCurve curve{std::move(name), colour, {}};
  // The last sample, x and y before rounding.
  bool hasLast = false;
  double x0 = 0;
  double y0 = 0;
  bool lastInside = false;
  for (int x = S::kLeft; x <= S::kRight; ++x) {
    const std::optional<double> sample = yAt(x);
    if (!sample || !std::isfinite(*sample)) {
      hasLast = false;
      continue;
    }
    const double y = *sample;
    const bool inside = y >= S::kTop && y <= S::kBottom;
    if (hasLast) {
      // Where the segment from the last sample crosses the top or bottom.
      const auto crossing = [&](double edge) {
        // Called only when one sample is inside and the other outside, so y and y0 differ. With y0
        // 10 pixels above the top and y 30 below it, t = 10 / 40 = 0.25.
        const double t = (edge - y0) / (y - y0);
        return PlotPoint{static_cast<int>(std::lround(x0 + t * (x - x0))),
                         static_cast<int>(edge)};
      };
      // The sample that is outside decides the edge: the previous one on entering, the current one
      // on leaving.
      const double edge = (inside ? y0 : y) < S::kTop ? S::kTop : S::kBottom;
      if (inside && !lastInside) curve.pieces.push_back({crossing(edge)});
      if (!inside && lastInside) curve.pieces.back().push_back(crossing(edge));
    } else if (inside) {
      curve.pieces.emplace_back();
    }
    if (inside) {
      curve.pieces.back().push_back({x, static_cast<int>(std::lround(y))});
    }
    hasLast = true;
    x0 = x;
    y0 = y;
    lastInside = inside;
  }
  return curve;
}

double FrequencyAtX(double cutoffHz, int x) {
  return cutoffHz * S::kLowestRatio *
         std::pow(10.0,
                  static_cast<double>(x - S::kLeft) / S::kPixelsPerDecade);
}

void AddFrequencyGrid(ResponsePlot& plot) {
  const int decades = static_cast<int>(
      std::lround(std::log10(S::kHighestRatio / S::kLowestRatio)));
  for (int decade = 0; decade < decades; ++decade) {
    // Multiple 10 is left out because it is the next decade's 1; after the last decade that would
    // be the area's right edge.
    for (int multiple = 1; multiple <= 9; ++multiple) {
      const int x = XOfDecades(decade + std::log10(multiple));
      if (x == S::kLeft) continue;  // on the outline
      plot.lines.push_back({{x, S::kTop + 1},
                            {x, S::kBottom - 1},
                            multiple == 1 ? kLightGrey : kDarkGrey});
    }
  }
}

void AddFrequencyLabels(ResponsePlot& plot, double cutoffHz) {
  // Repeated multiplication can drift slightly above kHighestRatio, and the 0.1 % slack keeps the
  // last label from being lost.
  for (double ratio = S::kLowestRatio; ratio <= S::kHighestRatio * 1.001;
       ratio *= 10) {
    const std::string text = FrequencyText(ratio * cutoffHz, 3);
    const int x = XOfDecades(std::log10(ratio / S::kLowestRatio));
    // The last one ends inside the frame.
    const int column =
        std::min(CentredColumn(x, text),
                 kPlotScreenColumns - static_cast<int>(text.size()));
    plot.texts.push_back({kPlotFrequencyLabelRow, column, text, kWhite});
  }
}

void AddLegend(ResponsePlot& plot,
               const std::vector<std::pair<std::string, std::uint8_t>>& items) {
  // The text column that contains the plot area's left edge.
  int column = S::kLeft / 8 + 1;
  for (const auto& [text, colour] : items) {
    plot.texts.push_back({kPlotLegendRow, column, text, colour});
    column += static_cast<int>(text.size()) + 3;
  }
}

}  // namespace kelvanor
