#pragma once

#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/circuit_response.h"
#include "analysis/design_analysis.h"
#include "analysis/section_parts.h"
#include "analysis/step_response.h"
#include "analysis/tolerance_spread.h"

namespace kelvanor {

// What a cascade design made: the request, the family's ideal sections and
// the two sets of parts, every section high-pass or every one low-pass.
struct CascadeDesignParts {
  double cutoffHz = 0;
  // The gain that defines the cutoff, as the power ratio 1 / |H|^2 (2 for
  // -3 dB; see CutoffPowerRatio of the synthesis).
  double cutoffPowerRatio = 2;
  // Set for a family with a ripple band (Chebyshev): the passband ripple is
  // measured.
  bool rippleBand = false;
  double resistorTolerancePercent = 0;
  // The family's sections: their product is the ideal response the parts
  // are measured against.
  std::vector<SectionTarget> targets;
  CascadeParts ideal;
  CascadeParts chosen;
};

struct StepSummary {
  // Beyond the final value in percent of the step: the overshoot of a
  // low-pass, the undershoot below zero of a high-pass.
  double overshootPercent = 0;
  // The last time the output is more than 1 % of the step from its final
  // value.
  double settlingTimeS = 0;
  bool operator==(const StepSummary&) const = default;
};

// One set of parts with ideal op-amps.
struct CascadeSummary {
  // Where the gain crosses the level that defines the cutoff, at the edge
  // of the passband (the ripple band's edge for Chebyshev), and its error
  // against the requested cutoff, 100 (f / cutoff - 1).
  double cutoffHz = 0;
  double cutoffErrorPercent = 0;
  // The -3 dB point (the same as the cutoff for Butterworth and Bessel).
  double f3dbHz = 0;
  double f3dbErrorPercent = 0;
  std::vector<SectionTarget> sections;
  // The gain minus the family's ideal gain at kButterworthCheckRatios x the
  // cutoff, in dB.
  std::array<double, 3> deviationDb{};
  // The largest minus the smallest gain between DC (a low-pass) or infinity
  // (a high-pass) and the cutoff, in dB; for a family with a ripple band.
  std::optional<double> rippleDb;
  StepSummary step;
};

struct CascadeAnalysis {
  CascadeSummary ideal;
  CascadeSummary chosen;
  // The chosen parts with the single-pole op-amp in every stage; for a
  // low-pass the shift is that of its upper edge.
  OpAmpLimits opAmp;
  CircuitResponse idealResponse;
  CircuitResponse chosenResponse;
  CircuitResponse chosenWithOpAmp;
  StepResponse idealStep;
  StepResponse chosenStep;
  std::optional<ToleranceSpread> spread;  // none when trials is 0
};

// The analysis of a cascade design in closed form. A fault, never a result
// that is no number, when the cutoff or the power ratio is not a positive
// finite number, the two sets have another length than the targets or
// sections of other kinds, a part is not a positive finite number, an
// op-amp figure or a spread setting is out of its range, or the response
// cannot be computed.
std::variant<CascadeAnalysis, AnalysisFault> AnalyseCascadeDesign(
    const CascadeDesignParts& design, const AnalysisSettings& settings = {});

}  // namespace kelvanor
