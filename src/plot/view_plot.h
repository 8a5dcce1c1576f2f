#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/cascade_noise.h"
#include "analysis/circuit_response.h"
#include "analysis/design_analysis.h"
#include "analysis/step_response.h"
#include "analysis/tolerance_spread.h"
#include "plot/response_plot.h"

namespace kelvanor {

// The views of a design's response that a picture can show, each laid out
// on the response screen's frame, plot area and panel (see ResponsePlot).
enum class PlotView { kMagnitude, kPhase, kDelay, kStep, kNoise };

// The view that the word of --view names ("magnitude", "phase", "delay",
// "step", "noise", in lower case); nothing for any other text.
std::optional<PlotView> PlotViewNamed(std::string_view word);

// What every view's title names: the design, its words in capitals and its
// cutoff as the panels write it ("6TH-ORDER CHEBYSHEV LOW-PASS (1 DB
// RIPPLE) AT 1 KHz"), and what its axes and panel measure against.
struct ViewHeading {
  std::string design;
  double cutoffHz = 0;
  bool highPass = true;
};

// The three responses of an analysed design, and the op-amp of the third.
struct DesignResponses {
  const CircuitResponse& ideal;
  const CircuitResponse& chosen;
  const CircuitResponse& chosenWithOpAmp;
  double gainBandwidthHz = 0;
};

// The magnitude view's panel: the -3 dB points of both sets of parts with
// ideal op-amps, the spread, what the op-amp does, and the warnings.
struct MagnitudePanel {
  double idealF3dbHz = 0;
  double idealF3dbErrorPercent = 0;
  double chosenF3dbHz = 0;
  double chosenF3dbErrorPercent = 0;
  const ToleranceSpread* spread = nullptr;  // none without trials
  OpAmpLimits opAmp;
  std::optional<std::string> fitWarning;  // joins the op-amp's warning
  std::optional<std::string> opAmpLine;   // the op-amp and its noise
};

// The title row of a view: "VORN - <design> - <what the view shows>".
std::string ViewTitle(const ViewHeading& heading, PlotView view);

// The magnitude in dB over 0.01 to 100 x the cutoff (PlotScale), the three
// responses as the classic response screen draws them, with its panel.
ResponsePlot LayOutMagnitudeView(const ViewHeading& heading,
                                 const DesignResponses& responses,
                                 const MagnitudePanel& panel);

// The unwrapped phase in degrees over the same frequencies, the y axis
// in steps of 15 to 720 degrees fitted to the curves; the panel gives the
// phase at the cutoff.
ResponsePlot LayOutPhaseView(const ViewHeading& heading,
                             const DesignResponses& responses);

// The group delay in seconds over the same frequencies, from 0 up to a
// round figure above the largest delay; the panel gives the delay at the
// cutoff and each set's peak delay with its frequency.
ResponsePlot LayOutDelayView(const ViewHeading& heading,
                             const DesignResponses& responses);

// The unit step response of the ideal and the chosen parts (ideal
// op-amps) over time from 0 to a round figure past the later 1 % settling
// time; the chosen parts' peak is marked with its overshoot (low-pass) or
// undershoot (high-pass) and their settling time with a dashed line; the
// panel gives both sets' figures as the analysis has them.
ResponsePlot LayOutStepView(const ViewHeading& heading,
                            const StepResponse& ideal,
                            const StepResponse& chosen);

// The output noise density in V/rtHz over frequency, log-log, the total and
// the dominant source's own density, the band of `integral` between dashed
// lines; the panel names the op-amp, the total in the band and the
// dominant source's share.
ResponsePlot LayOutNoiseView(const ViewHeading& heading,
                             const CascadeNoise& noise,
                             const NoiseIntegral& integral,
                             std::string_view opAmpName);

}  // namespace kelvanor
