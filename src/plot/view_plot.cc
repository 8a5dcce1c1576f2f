/*
 * Turns computed filter responses into ResponsePlot data, one layout function for each view. The
 * layouts built here start from FramedPlot, sample their curves once per pixel column of the plot
 * area, fit the axes to those samples, and then add grid, curves, legend, labels and panel rows.
 * Phase and delay share FrequencyView, step and noise build their own horizontal axes, and
 * magnitude is handed whole to MagnitudePlotTitled. Sample vectors are indexed by x - S::kLeft
 * throughout, so the loops that fill them and the lambdas that read them must cover the same
 * columns.
 */
#include "plot/view_plot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/engineering_text.h"
#include "plot/plot_layout.h"

namespace kelvanor {

namespace {

using S = PlotScale;

// Each word carries its enum value, so the order here is free; PlotViewNamed compares the whole
// word exactly, case included.
constexpr std::array<std::pair<std::string_view, PlotView>, 5> kViewWords = {{
    {"magnitude", PlotView::kMagnitude},
    {"phase", PlotView::kPhase},
    {"delay", PlotView::kDelay},
    {"step", PlotView::kStep},
    {"noise", PlotView::kNoise},
}};

// ViewTitle indexes this by the numeric value of PlotView, so the order must follow the enum's and
// a new view needs its title at the same position.
constexpr std::array<std::string_view, 5> kViewTitles = {
    "MAGNITUDE", "PHASE", "GROUP DELAY", "STEP RESPONSE", "OUTPUT NOISE"};

// A linear axis of kDivisions grid steps, 32 pixels each on the y axis, so
// that every grid line lies on the middle pixel row of a text cell and its
// label centres on it.
constexpr int kDivisions = 8;
// The step must not be zero, because YOf and the step view's time axis divide by High() - low.
struct LinearAxis {
  double low = 0;
  double step = 1;
  double High() const { return low + kDivisions * step; }
};

// The smallest step of `steps` (ascending) that covers [min, max] in
// kDivisions, the unused divisions shared out below and above (none below
// zero when `fromZero`).
LinearAxis FittedAxis(double min, double max, const std::vector<double>& steps,
                      bool fromZero) {
  // A flat range would give a zero step, so it is widened by a tenth of its value each way: 5
  // becomes 4.5 to 5.5. The 1e-12 floor does the same for a range at zero.
  if (!(max > min)) {
    const double margin = std::max(std::abs(min) * 0.1, 1e-12);
    min -= margin;
    max += margin;
  }
  // The ends are rounded outwards to multiples of the step before counting, so a range can need
  // one division more than its width suggests. For -350 to 20 a step of 45 runs from -8 to 1, nine
  // divisions, and is passed over; 90 runs from -4 to 1 and fits in five.
  for (double step : steps) {
    double first = std::floor(min / step);
    const double last = std::ceil(max / step);
    const double used = last - first;
    if (used > kDivisions) continue;
    const double spare = kDivisions - used;
    // With fromZero and a range that starts at zero or above, the spare divisions all go above.
    // Otherwise half of them, rounded down, go below: -350 to 20 in steps of 90 has three spare,
    // so one goes below and the axis runs from -450 to 270.
    if (!(fromZero && first >= 0)) first -= std::floor(spare / 2);
    if (fromZero && min >= 0) first = std::max(first, 0.0);
    return {first * step, step};
  }
  // Reached when even the largest step is too small. A flat curve at 5 gets steps up to only 8e-5
  // from RoundSteps, while its widened range needs 0.125; the axis then spans the range exactly,
  // without round labels.
  return {min, (max - min) / kDivisions};
}

// Round multiples of the powers of ten around (max - min) / kDivisions,
// close enough together that the curves fill most of the axis.
std::vector<double> RoundSteps(double min, double max) {
  // The floor of a millionth of max keeps the logarithm finite for a flat curve that is not at
  // zero.
  const double span = std::max(max - min, std::abs(max) * 1e-6);
  // The power of ten at or below the ideal step. A span of 1.08 gives 0.135 per division and so a
  // decade of 0.1; from 0 to 1.08 FittedAxis then takes 0.15, the first step that needs no more
  // than eight divisions.
  const double decade =
      std::pow(10.0, std::floor(std::log10(span / kDivisions)));
  // Must come out ascending, since FittedAxis takes the first step that fits. It does, as the
  // largest multiple, 8, stays below the next power's 1. The decade below and the two above leave
  // room for ranges whose ends round outwards.
  std::vector<double> steps;
  for (double power : {decade / 10, decade, decade * 10, decade * 100}) {
    for (double multiple : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
      steps.push_back(multiple * power);
    }
  }
  return steps;
}

// Degrees in the steps an engineer reads phase in.
std::vector<double> DegreeSteps() {
  return {1, 2, 5, 10, 15, 30, 45, 90, 180, 360, 720, 1440};
}

// Pixels grow downwards, so low maps to kBottom and High() to kTop. Nothing is clamped here: a
// value off the axis gives a y outside the plot area.
double YOf(const LinearAxis& axis, double value) {
  return S::kBottom -
         (value - axis.low) / (axis.High() - axis.low) * (S::kBottom - S::kTop);
}

// Meant for a y on the middle pixel row of a cell: 56 gives 64 / 16 = row 4 and 312 gives row 20.
// Rounding before the integer division keeps a y of 55.9999 from dropping to the row above.
int RowOfY(double y) { return static_cast<int>(std::lround(y + 8)) / 16; }

// The label right-aligned against the plot area, on the row of pixel y.
void AddYLabel(ResponsePlot& plot, double y, std::string text) {
  // The last character lands in kPlotYLabelLastColumn. A text too long for that starts at column 2
  // and runs further right instead.
  const int column = kPlotYLabelLastColumn + 1 - static_cast<int>(text.size());
  plot.texts.push_back(
      {RowOfY(y), std::max(column, 2), std::move(text), kWhite});
}

void AddUnit(ResponsePlot& plot, std::string unit) {
  // The first pixel of the legend row plus 7.5 becomes 15.5 past it in RowOfY, which rounds up to
  // 16 and so yields the legend row itself.
  AddYLabel(plot, (kPlotLegendRow - 1) * 16 + 7.5, std::move(unit));
}

// The horizontal grid and the labels of a linear y axis.
void AddYAxis(ResponsePlot& plot, const LinearAxis& axis,
              const std::function<std::string(double)>& label) {
  // Nine labels but seven lines: the first and last positions lie on the outline of the plot area,
  // so they get only a label.
  for (int i = 0; i <= kDivisions; ++i) {
    const double value = axis.low + i * axis.step;
    const double y = YOf(axis, value);
    if (i > 0 && i < kDivisions) {
      // Adding steps leaves a residue where zero is meant: -0.3 + 3 * 0.1 gives about 5.6e-17.
      // Anything under a millionth of a step counts as zero, for the lighter line and for the
      // label, which the delay view compares with 0 exactly.
      const bool zero = std::abs(value) < axis.step * 1e-6;
      plot.lines.push_back({{S::kLeft + 1, static_cast<int>(std::lround(y))},
                            {S::kRight - 1, static_cast<int>(std::lround(y))},
                            zero ? kLightGrey : kDarkGrey});
    }
    AddYLabel(plot, y, label(std::abs(value) < axis.step * 1e-6 ? 0 : value));
  }
}

// Fewest decimals that show every multiple of `step` exactly.
int DecimalsOf(double step) {
  // 0.15 scales to 0.15, 1.5 and then 15, so it needs two decimals; 2.5 needs one. The tolerance
  // is there because products such as 0.15 * 100 need not be exact in binary.
  for (int decimals = 0; decimals < 6; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) < 1e-6) return decimals;
  }
  return 6;
}

// Adds only the plus; a negative number's text already has its minus, and zero gets no sign.
std::string Signed(std::string text, double value) {
  return (value > 0 ? "+" : "") + std::move(text);
}

std::string Degrees(double degrees) { return FixedText(degrees, 1) + " deg"; }

std::string Seconds(double seconds) { return EngineeringText(seconds, 4, "s"); }

// Samples at every pixel column of the frequency axis.
std::vector<std::optional<double>> Sampled(
    const std::function<std::optional<double>(double)>& at, double cutoffHz) {
  // Both edges are included, so there are 513 samples. A column without a value keeps its empty
  // entry, or later samples would shift to the wrong x.
  std::vector<std::optional<double>> samples;
  for (int x = S::kLeft; x <= S::kRight; ++x) {
    samples.push_back(at(FrequencyAtX(cutoffHz, x)));
  }
  return samples;
}

// One range over several curves, so that they share an axis and can be compared. Empty and
// non-finite samples are passed over, as one infinity would make the axis useless; with no usable
// sample the range is 0 to 1.
std::pair<double, double> RangeOf(
    const std::vector<std::vector<std::optional<double>>>& curves) {
  double min = std::numeric_limits<double>::infinity();
  double max = -min;
  for (const auto& curve : curves) {
    for (const auto& sample : curve) {
      if (sample && std::isfinite(*sample)) {
        min = std::min(min, *sample);
        max = std::max(max, *sample);
      }
    }
  }
  if (!std::isfinite(min)) return {0, 1};
  return {min, max};
}

// `samples` must hold an entry for every column from kLeft to kRight, as Sampled produces, and
// must come from the same quantity that `axis` was fitted to.
PlotCurve SampledCurve(std::string name, std::uint8_t colour,
                       const std::vector<std::optional<double>>& samples,
                       const LinearAxis& axis) {
  return ClippedCurve(std::move(name), colour,
                      [&](int x) -> std::optional<double> {
                        const auto& sample = samples[x - S::kLeft];
                        if (!sample) return std::nullopt;
                        return YOf(axis, *sample);
                      });
}

// What the phase and delay views share: the frequency axis, the three
// curves of one quantity on a fitted y axis, the legend, the first panel
// row.
using Quantity =
    std::function<std::optional<double>(const CircuitResponse&, double)>;

// The frame, title and first panel row are filled here; the callers add their own figures from
// kPanelFirstRow + 1 on. An empty `steps` asks for RoundSteps on the range found, while the phase
// view passes its degree steps.
ResponsePlot FrequencyView(PlotView view, const ViewHeading& heading,
                           const DesignResponses& responses,
                           const Quantity& quantity, bool fromZero,
                           const std::vector<double>& steps,
                           const std::function<std::string(double)>& label) {
  ResponsePlot plot = FramedPlot(ViewTitle(heading, view));
  plot.computable = true;
  const auto samplesOf = [&](const CircuitResponse& response) {
    return Sampled([&](double hertz) { return quantity(response, hertz); },
                   heading.cutoffHz);
  };
  // The order matters: samples[0], [1] and [2] are pushed as curves in this order, which is the
  // one ResponsePlot::curves documents.
  const std::vector<std::vector<std::optional<double>>> samples = {
      samplesOf(responses.chosenWithOpAmp), samplesOf(responses.ideal),
      samplesOf(responses.chosen)};
  const auto [min, max] = RangeOf(samples);
  const LinearAxis axis = FittedAxis(
      min, max, steps.empty() ? RoundSteps(min, max) : steps, fromZero);
  AddFrequencyGrid(plot);
  AddYAxis(plot, axis, label);
  plot.curves.push_back(
      SampledCurve("chosen with the op-amp", kLightRed, samples[0], axis));
  plot.curves.push_back(SampledCurve("ideal", kLightCyan, samples[1], axis));
  plot.curves.push_back(SampledCurve("chosen", kYellow, samples[2], axis));
  AddLegend(plot, {{"IDEAL", kLightCyan},
                   {"CHOSEN", kYellow},
                   {"OP-AMP " + FrequencyText(responses.gainBandwidthHz, 3),
                    kLightRed}});
  AddFrequencyLabels(plot, heading.cutoffHz);
  AddPanelRow(plot, kPanelFirstRow, kLeftLabelColumn, "Cut off",
              kLeftValueColumn, FrequencyText(heading.cutoffHz, 4));
  AddPanelRow(plot, kPanelFirstRow, kRightLabelColumn, "Op-amp GBW",
              kRightValueColumn, FrequencyText(responses.gainBandwidthHz, 3));
  return plot;
}

// An empty result passes through as empty, so Sampled keeps a gap there; the panel figures turn it
// into NaN with value_or.
std::optional<double> PhaseOf(const CircuitResponse& response, double hertz) {
  const auto point = response.At(hertz);
  if (!point) return std::nullopt;
  return point->phaseDegrees;
}

std::optional<double> DelayOf(const CircuitResponse& response, double hertz) {
  return response.GroupDelaySeconds(hertz);
}

// The value of a sampled step response at time t, between samples on the
// straight line; past the last sample it has settled.
double StepValueAt(const StepResponse& step, double timeS) {
  // Expects ascending times with one value for each. With times 0, 1 and 2 ms and values 0, 0.4
  // and 0.8, a time of 1.25 ms finds i = 2 and a share of 0.25, giving 0.5.
  const std::vector<double>& times = step.timesS;
  if (times.empty() || timeS >= times.back()) return step.finalValue;
  const auto after = std::upper_bound(times.begin(), times.end(), timeS);
  // A time before the first sample has no left neighbour, so it takes the first value; past this
  // point i is at least 1 and i - 1 is a valid index.
  if (after == times.begin()) return step.values.front();
  const std::size_t i = static_cast<std::size_t>(after - times.begin());
  const double t0 = times[i - 1], t1 = times[i];
  const double share = t1 > t0 ? (timeS - t0) / (t1 - t0) : 0;
  return step.values[i - 1] + share * (step.values[i] - step.values[i - 1]);
}

// The sample farthest beyond where the output settles: above the final
// value for a low-pass, below zero for a high-pass.
std::size_t PeakIndex(const StepResponse& step, bool highPass) {
  // Needs at least one value, since an empty vector would give index 0 with nothing behind it; the
  // step view checks this before calling. Among equal extremes the earliest is taken.
  const auto& values = step.values;
  const auto peak = highPass ? std::min_element(values.begin(), values.end())
                             : std::max_element(values.begin(), values.end());
  return static_cast<std::size_t>(peak - values.begin());
}

// Two diagonals of seven pixels each, centred on the point. They go into plot.lines, which are
// drawn before the curves, so the curve passes over the cross.
void AddCross(ResponsePlot& plot, PlotPoint at, std::uint8_t colour) {
  constexpr int kArm = 3;
  plot.lines.push_back(
      {{at.x - kArm, at.y - kArm}, {at.x + kArm, at.y + kArm}, colour});
  plot.lines.push_back(
      {{at.x - kArm, at.y + kArm}, {at.x + kArm, at.y - kArm}, colour});
}

// Decade grid lines (light grey) with the 2 to 9 multiples between them
// (dark grey) of a log axis of whole decades from 10^first.
void AddDecadeLines(ResponsePlot& plot, int first, int decades, bool vertical,
                    const std::function<int(double)>& pixelOf) {
  for (int decade = first; decade < first + decades; ++decade) {
    for (int multiple = 1; multiple <= 9; ++multiple) {
      // The multiples crowd towards the next decade as log spacing demands. 10 times a power is
      // left to the next decade's first line; after the last decade that position is the far
      // outline.
      const int at = pixelOf(multiple * std::pow(10.0, decade));
      if (at == (vertical ? S::kLeft : S::kBottom)) continue;  // the outline
      const std::uint8_t colour = multiple == 1 ? kLightGrey : kDarkGrey;
      plot.lines.push_back(
          vertical ? PlotLine{{at, S::kTop + 1}, {at, S::kBottom - 1}, colour}
                   : PlotLine{{S::kLeft + 1, at}, {S::kRight - 1, at}, colour});
    }
  }
}

// A figure at the cutoff: the ideal parts' on the label's row, the chosen
// parts' below it in their colour.
void AddFigureAtCutoff(ResponsePlot& plot, std::string label,
                       const std::string& ideal, const std::string& chosen) {
  // Takes the left half of the second and third panel rows; the callers put their own figures in
  // the right half of the same rows.
  const int row = kPanelFirstRow + 1;
  AddPanelRow(plot, row, kLeftLabelColumn, std::move(label), kLeftValueColumn,
              ideal + " ideal");
  plot.texts.push_back(
      {row + 1, kLeftValueColumn, chosen + " chosen", kYellow});
}

}  // namespace

std::optional<PlotView> PlotViewNamed(std::string_view word) {
  for (const auto& [text, view] : kViewWords) {
    if (text == word) return view;
  }
  return std::nullopt;
}

std::string ViewTitle(const ViewHeading& heading, PlotView view) {
  const std::string title =
      heading.design + " - " +
      std::string(kViewTitles[static_cast<std::size_t>(view)]);
  // The program's name gives way to a long design's.
  const std::string named = "VORN - " + title;
  // The prefix takes seven characters, so it stays only while the title is at least that much
  // shorter than the screen. A title too long on its own is returned uncut.
  return named.size() <= kPlotScreenColumns ? named : title;
}

ResponsePlot LayOutMagnitudeView(const ViewHeading& heading,
                                 const DesignResponses& responses,
                                 const MagnitudePanel& panel) {
  return MagnitudePlotTitled(ViewTitle(heading, PlotView::kMagnitude),
                             heading.cutoffHz, responses, panel);
}

ResponsePlot LayOutPhaseView(const ViewHeading& heading,
                             const DesignResponses& responses) {
  // The steps are whole degrees, so rounding a label to an integer loses nothing; the labels read
  // like +90, 0 and -180. The axis may extend either side of zero, hence fromZero is false.
  ResponsePlot plot = FrequencyView(
      PlotView::kPhase, heading, responses, &PhaseOf, false, DegreeSteps(),
      [](double degrees) {
        return Signed(std::to_string(std::lround(degrees)), degrees);
      });
  AddUnit(plot, "deg");
  const double fc = heading.cutoffHz;
  AddFigureAtCutoff(plot, "Phase at fc",
                    Degrees(PhaseOf(responses.ideal, fc).value_or(NAN)),
                    Degrees(PhaseOf(responses.chosen, fc).value_or(NAN)));
  AddPanelRow(plot, kPanelFirstRow + 1, kRightLabelColumn, "With op-amp",
              kRightValueColumn,
              Degrees(PhaseOf(responses.chosenWithOpAmp, fc).value_or(NAN)));
  return plot;
}

ResponsePlot LayOutDelayView(const ViewHeading& heading,
                             const DesignResponses& responses) {
  // The empty step list makes FrequencyView choose round steps from the delays themselves, whose
  // size depends on the cutoff. The zero label is written without a unit.
  ResponsePlot plot =
      FrequencyView(PlotView::kDelay, heading, responses, &DelayOf, true, {},
                    [](double seconds) {
                      return seconds == 0 ? std::string("0")
                                          : EngineeringText(seconds, 3, "s");
                    });
  const int row = kPanelFirstRow + 1;
  const double fc = heading.cutoffHz;
  AddFigureAtCutoff(plot, "Delay at fc",
                    Seconds(DelayOf(responses.ideal, fc).value_or(NAN)),
                    Seconds(DelayOf(responses.chosen, fc).value_or(NAN)));
  // Searches the same pixel columns as the curve, so the frequency is only as fine as one column,
  // about 1.8 % at 128 pixels a decade. A missing delay counts as 0, and with no positive delay
  // the result is zero at zero hertz.
  const auto peak = [&](const CircuitResponse& response) {
    double bestS = 0, bestHz = 0;
    for (int x = S::kLeft; x <= S::kRight; ++x) {
      const double hertz = FrequencyAtX(fc, x);
      const double delay = DelayOf(response, hertz).value_or(0);
      if (delay > bestS) bestS = delay, bestHz = hertz;
    }
    return Seconds(bestS) + " at " + FrequencyText(bestHz, 3);
  };
  AddPanelRow(plot, row, kRightLabelColumn, "Peak, ideal", kRightValueColumn,
              peak(responses.ideal));
  AddPanelRow(plot, row + 1, kRightLabelColumn, "Peak, chosen",
              kRightValueColumn, peak(responses.chosen));
  return plot;
}

ResponsePlot LayOutStepView(const ViewHeading& heading,
                            const StepResponse& ideal,
                            const StepResponse& chosen) {
  ResponsePlot plot = FramedPlot(ViewTitle(heading, PlotView::kStep));
  plot.computable = true;
  // Past the later settling time, or the whole run when neither settles.
  double endS = std::max(ideal.settlingTimeS, chosen.settlingTimeS) * 1.25;
  if (!(endS > 0)) {
    endS = chosen.timesS.empty() ? 1 : chosen.timesS.back();
  }
  // With settling times of 1.6 and 2 ms, endS is 2.5 ms; a step of 0.3 ms would need nine
  // divisions, so 0.4 ms is taken and the axis runs from 0 to 3.2 ms.
  const LinearAxis time = FittedAxis(0, endS, RoundSteps(0, endS), true);
  const auto xOf = [&](double timeS) {
    return S::kLeft + (timeS - time.low) / (time.High() - time.low) *
                          (S::kRight - S::kLeft);
  };
  // The inverse of xOf; the two must change together, or the curves would no longer line up with
  // the cross, the settling line and the labels.
  const auto timeAt = [&](int x) {
    return time.low +
           (x - S::kLeft) * (time.High() - time.low) / (S::kRight - S::kLeft);
  };
  std::vector<std::vector<std::optional<double>>> samples(2);
  for (int x = S::kLeft; x <= S::kRight; ++x) {
    samples[0].push_back(StepValueAt(ideal, timeAt(x)));
    samples[1].push_back(StepValueAt(chosen, timeAt(x)));
  }
  auto [min, max] = RangeOf(samples);
  // A narrow peak can fall between two pixel columns and be missing from the column samples.
  // Taking in the raw values keeps it on the axis, where the cross is placed from the raw sample.
  for (const StepResponse* step : {&ideal, &chosen}) {
    for (double value : step->values) {
      min = std::min(min, value);
      max = std::max(max, value);
    }
  }
  const LinearAxis axis = FittedAxis(min, max, RoundSteps(min, max), false);
  for (int i = 1; i < kDivisions; ++i) {
    const int x = static_cast<int>(std::lround(xOf(time.low + i * time.step)));
    plot.lines.push_back({{x, S::kTop + 1}, {x, S::kBottom - 1}, kDarkGrey});
  }
  // Taken from the step rather than from each value, so that the labels all have the same number
  // of decimals.
  const int decimals = DecimalsOf(axis.step);
  AddYAxis(plot, axis,
           [&](double value) { return FixedText(value, decimals); });
  AddUnit(plot, "x step");
  plot.curves.push_back(SampledCurve("ideal", kLightCyan, samples[0], axis));
  plot.curves.push_back(SampledCurve("chosen", kYellow, samples[1], axis));
  const bool highPass = heading.highPass;
  const std::string swing = highPass ? "Undershoot" : "Overshoot";
  // Without overshoot the extreme value is no peak worth marking, and PeakIndex needs a value to
  // point at.
  if (chosen.overshootPercent > 0 && !chosen.values.empty()) {
    const std::size_t peak = PeakIndex(chosen, highPass);
    const PlotPoint at{
        static_cast<int>(std::lround(xOf(chosen.timesS[peak]))),
        static_cast<int>(std::lround(YOf(axis, chosen.values[peak])))};
    AddCross(plot, at, kWhite);
    // Its figure beside it, on the side away from the settled value.
    const int row = std::clamp(RowOfY(at.y) + (highPass ? 1 : -1), 4, 19);
    const std::string text = FixedText(chosen.overshootPercent, 2) + " %";
    // Pixel x lies in column x / 8 + 1, so the text starts in the next one to the right. The
    // limits keep it between the side edges: a text of six characters starts no later than column
    // 70 and ends at 75, left of the edge at pixel 608.
    const int column =
        std::clamp(at.x / 8 + 2, S::kLeft / 8 + 2,
                   S::kRight / 8 - static_cast<int>(text.size()));
    plot.texts.push_back({row, column, text, kWhite});
  }
  if (chosen.settlingTimeS > 0) {
    const int x = static_cast<int>(std::lround(xOf(chosen.settlingTimeS)));
    // A line on either edge would merge with the outline, and one beyond it would leave the plot
    // area.
    if (x > S::kLeft && x < S::kRight) {
      AddDashedLine(plot, {x, S::kTop + 1}, S::kBottom - 1, true, kWhite);
    }
  }
  AddLegend(plot, {{"IDEAL", kLightCyan},
                   {"CHOSEN", kYellow},
                   {"X PEAK", kWhite},
                   {"- - SETTLED TO 1 %", kWhite}});
  for (int i = 0; i <= kDivisions; ++i) {
    const double t = time.low + i * time.step;
    const std::string text = i == 0 ? "0" : EngineeringText(t, 3, "s");
    const int x = static_cast<int>(std::lround(xOf(t)));
    // The last label is centred on the right edge and could run off the screen; the limit moves it
    // left so that it ends before the last column.
    const int column =
        std::min(CentredColumn(x, text),
                 kPlotScreenColumns - static_cast<int>(text.size()));
    plot.texts.push_back({kPlotFrequencyLabelRow, column, text, kWhite});
  }
  // In each pair of calls the left one reads the row and the right one advances it, so their order
  // matters. After two pairs, row is the line under the ideal figures, where the chosen parts' go
  // in their colour.
  int row = kPanelFirstRow;
  AddPanelRow(plot, row, kLeftLabelColumn, "Cut off", kLeftValueColumn,
              FrequencyText(heading.cutoffHz, 4));
  AddPanelRow(plot, row++, kRightLabelColumn, "Final value", kRightValueColumn,
              FixedText(chosen.finalValue, 2));
  AddPanelRow(plot, row, kLeftLabelColumn, swing, kLeftValueColumn,
              FixedText(ideal.overshootPercent, 2) + " % ideal");
  AddPanelRow(plot, row++, kRightLabelColumn, "Settled to 1 %",
              kRightValueColumn, Seconds(ideal.settlingTimeS) + " ideal");
  plot.texts.push_back({row, kLeftValueColumn,
                        FixedText(chosen.overshootPercent, 2) + " % chosen",
                        kYellow});
  plot.texts.push_back({row, kRightValueColumn,
                        Seconds(chosen.settlingTimeS) + " chosen", kYellow});
  return plot;
}

ResponsePlot LayOutNoiseView(const ViewHeading& heading,
                             const CascadeNoise& noise,
                             const NoiseIntegral& integral,
                             std::string_view opAmpName) {
  ResponsePlot plot = FramedPlot(ViewTitle(heading, PlotView::kNoise));
  plot.computable = true;
  // Whole decades of hertz over the band and 0.01 to 100 x the cutoff.
  const double fc = heading.cutoffHz;
  // The 1e-9 here and below keeps a logarithm that misses a whole number by rounding from adding
  // an empty decade. With a cutoff of 1 kHz and a band of 20 Hz to 20 kHz the limits are 10 Hz and
  // 100 kHz, so four decades of 128 pixels.
  int firstDecade = static_cast<int>(std::floor(
      std::log10(std::min(integral.lowHz, fc * S::kLowestRatio)) + 1e-9));
  const int lastDecade = static_cast<int>(std::ceil(
      std::log10(std::max(integral.highHz, fc * S::kHighestRatio)) - 1e-9));
  // The low end is kept when the span exceeds eight decades; frequencies above that fall outside
  // the plot.
  const int decades = std::clamp(lastDecade - firstDecade, 1, kDivisions);
  const double pixelsPerDecade =
      static_cast<double>(S::kRight - S::kLeft) / decades;
  const auto xOf = [&](double hertz) {
    return S::kLeft + (std::log10(hertz) - firstDecade) * pixelsPerDecade;
  };
  // The inverse of xOf, used to sample; the curves are then placed by column alone.
  const auto hertzAt = [&](int x) {
    return std::pow(10.0, firstDecade + (x - S::kLeft) / pixelsPerDecade);
  };
  const auto& sources = noise.Sources();
  // The dominant source is found by name, and its position is used as the index into
  // PowerDensities, so both must list the sources in the same order. An unknown name gives an
  // index past the end, which the loop below turns into NaN.
  const std::size_t dominant = static_cast<std::size_t>(
      std::find(sources.begin(), sources.end(), integral.dominant) -
      sources.begin());
  std::vector<double> total, loudest;
  for (int x = S::kLeft; x <= S::kRight; ++x) {
    const std::vector<double> powers = noise.PowerDensities(hertzAt(x));
    // Powers add, densities do not: sources of 3 and 4 nV/rtHz together give 5, the root of 9 +
    // 16.
    double sum = 0;
    for (double power : powers) sum += power;
    total.push_back(std::sqrt(sum));
    loudest.push_back(dominant < powers.size() ? std::sqrt(powers[dominant])
                                               : NAN);
  }
  const double largest = *std::max_element(total.begin(), total.end());
  const double smallest = *std::min_element(total.begin(), total.end());
  // Whole decades of V/rtHz, 2, 4 or 8 of them so that each decade's line
  // lies on the middle of a text cell; the curve leaves through the
  // bottom where it falls further.
  const int top = static_cast<int>(std::ceil(std::log10(largest) - 1e-9));
  // With a largest density of 30 nV the top is the 100 nV decade, -7. A smallest of 0.5 nV lies
  // 2.3 decades below it, so four decades are shown, 64 pixels each. A zero has no logarithm and
  // asks for the full eight.
  const double wanted =
      smallest > 0 ? top - std::log10(smallest) : double{kDivisions};
  const int yDecades = wanted <= 2 ? 2 : wanted <= 4 ? 4 : kDivisions;
  const double pixelsPerYDecade =
      static_cast<double>(S::kBottom - S::kTop) / yDecades;
  const auto yOf = [&](double density) {
    return S::kTop + (top - std::log10(density)) * pixelsPerYDecade;
  };
  AddDecadeLines(plot, firstDecade, decades, true, [&](double hertz) {
    return static_cast<int>(std::lround(xOf(hertz)));
  });
  // Starts from the bottom decade, whose first line coincides with the outline and is skipped.
  AddDecadeLines(plot, top - yDecades, yDecades, false, [&](double density) {
    return static_cast<int>(std::lround(yOf(density)));
  });
  for (double edge : {integral.lowHz, integral.highHz}) {
    const int x = static_cast<int>(std::lround(xOf(edge)));
    if (x > S::kLeft && x < S::kRight) {
      AddDashedLine(plot, {x, S::kTop + 1}, S::kBottom - 1, true, kWhite);
    }
  }
  const auto curveOf = [&](std::string name, std::uint8_t colour,
                           const std::vector<double>& densities) {
    return ClippedCurve(std::move(name), colour,
                        [&](int x) -> std::optional<double> {
                          const double density = densities[x - S::kLeft];
                          // Written as a negation so that NaN is refused along with zero and
                          // negatives; an unmatched dominant source therefore yields no points.
                          if (!(density > 0)) return std::nullopt;
                          return yOf(density);
                        });
  };
  // The total is pushed after the dominant source, so it lies on top where one source makes up
  // nearly all the noise and the two curves coincide.
  plot.curves.push_back(curveOf(integral.dominant, kLightRed, loudest));
  plot.curves.push_back(curveOf("total", kYellow, total));
  AddLegend(plot, {{"TOTAL", kYellow},
                   {integral.dominant, kLightRed},
                   {"- - NOISE BAND", kWhite}});
  // Includes both ends, so the top and bottom edges are labelled although AddDecadeLines draws no
  // line there.
  for (int decade = top - yDecades; decade <= top; ++decade) {
    const double density = std::pow(10.0, decade);
    AddYLabel(plot, yOf(density), EngineeringText(density, 3, "V"));
  }
  AddUnit(plot, "V/rtHz");
  for (int decade = firstDecade; decade <= firstDecade + decades; ++decade) {
    const double hertz = std::pow(10.0, decade);
    const std::string text = FrequencyText(hertz, 3);
    const int x = static_cast<int>(std::lround(xOf(hertz)));
    const int column =
        std::min(CentredColumn(x, text),
                 kPlotScreenColumns - static_cast<int>(text.size()));
    plot.texts.push_back({kPlotFrequencyLabelRow, column, text, kWhite});
  }
  // Stays 0 when no contribution bears the dominant name. The share is a fraction, so the panel
  // multiplies it by 100: 0.42 reads as 42 %.
  double dominantShare = 0;
  for (const NoiseContribution& contribution : integral.contributions) {
    if (contribution.part == integral.dominant) {
      dominantShare = contribution.share;
    }
  }
  int row = kPanelFirstRow;
  AddPanelRow(plot, row, kLeftLabelColumn, "Op-amp", kLeftValueColumn,
              std::string(opAmpName));
  AddPanelRow(plot, row++, kRightLabelColumn, "Noise band", kRightValueColumn,
              FrequencyText(integral.lowHz, 3) + " to " +
                  FrequencyText(integral.highHz, 3));
  AddPanelRow(plot, row, kLeftLabelColumn, "Total noise", kLeftValueColumn,
              EngineeringText(integral.totalVoltsRms, 4, "V") + " rms");
  AddPanelRow(
      plot, row++, kRightLabelColumn, "Dominant", kRightValueColumn,
      integral.dominant + " " + FixedText(100 * dominantShare, 1) + " %");
  // Evaluated at the cutoff itself rather than read from the sampled columns, whose frequencies
  // need not include it.
  AddPanelRow(plot, row, kLeftLabelColumn, "Density at fc", kLeftValueColumn,
              EngineeringText(noise.OutputDensity(fc), 4, "V/rtHz"));
  return plot;
}

}  // namespace kelvanor
