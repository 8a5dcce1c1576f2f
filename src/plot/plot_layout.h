#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/response_plot.h"
#include "plot/view_plot.h"

namespace kelvanor {

// The pieces every view of the response screen is built from: its frame,
// plot area and panel, its text cells and its curves. Values in, plot data
// out.

// The frame of the schematic screen, the plot area and the panel box.
inline constexpr PlotBox kPlotFrame{{1, 18}, {638, 463}, kWhite, kBlue};
inline constexpr PlotBox kPlotAreaBox{{PlotScale::kLeft, PlotScale::kTop},
                                      {PlotScale::kRight, PlotScale::kBottom},
                                      kWhite,
                                      kBlack};
inline constexpr PlotBox kPlotPanel{{8, 344}, {631, 455}, kWhite, kBlack};

inline constexpr int kPlotScreenColumns = 80;
inline constexpr int kPlotTitleRow = 1;
inline constexpr int kPlotLegendRow = 3;
inline constexpr int kPlotFrequencyLabelRow = 21;
// The y axis's labels end in this column, left of the plot area.
inline constexpr int kPlotYLabelLastColumn = 11;

// The panel: two columns of label and value, then the warning.
inline constexpr int kPanelFirstRow = 23;
inline constexpr int kLeftLabelColumn = 3;
inline constexpr int kLeftValueColumn = 18;
inline constexpr int kRightLabelColumn = 42;
inline constexpr int kRightValueColumn = 57;

// The column where `text` starts so that it centres on pixel column x.
int CentredColumn(int x, std::string_view text);

// `text` centred in a row of the whole screen's width.
std::string CentredInScreen(std::string_view text);

// Words filled into lines of at most `width`, at most `maxLines` of them.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width,
                                 int maxLines);

// The analysis's phrases as the panel's sentences.
std::string Capitalised(std::string text);

void AddPanelRow(ResponsePlot& plot, int row, int labelColumn,
                 std::string label, int valueColumn, std::string value);

// A dashed line from `from` along x (or along y when `vertical`) up to and
// including `last`, dashes of 4 pixels 4 apart.
void AddDashedLine(ResponsePlot& plot, PlotPoint from, int last, bool vertical,
                   std::uint8_t colour);

// A curve sampled at every pixel column of the plot area: `yAt` gives the
// pixel row (before rounding) at a column, or nothing where the curve has
// no value; the pieces are cut where it leaves the area through its top or
// bottom, at the crossing.
PlotCurve ClippedCurve(std::string name, std::uint8_t colour,
                       const std::function<std::optional<double>(int)>& yAt);

// Frequency at pixel column x of the plot area, log from
// PlotScale::kLowestRatio to kHighestRatio times the cutoff.
double FrequencyAtX(double cutoffHz, int x);

// The vertical grid lines of that axis: light grey at each decade of the
// cutoff ratio, dark grey between; and their labels under the plot area.
void AddFrequencyGrid(ResponsePlot& plot);
void AddFrequencyLabels(ResponsePlot& plot, double cutoffHz);

// Texts in a row from the plot area's left edge, three spaces apart.
void AddLegend(ResponsePlot& plot,
               const std::vector<std::pair<std::string, std::uint8_t>>& items);

// The frame, plot area and panel under `title`, with the screen's prompt.
ResponsePlot FramedPlot(std::string title);

// The magnitude view under `title`: the classic response screen's layout.
ResponsePlot MagnitudePlotTitled(std::string title, double cutoffHz,
                                 const DesignResponses& responses,
                                 const MagnitudePanel& panel);

}  // namespace kelvanor
