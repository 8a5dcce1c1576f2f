#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/circuit_parts.h"
#include "analysis/circuit_response.h"
#include "analysis/op_amp_model.h"
#include "analysis/tolerance_spread.h"

namespace kelvanor {

// What a design made: the request and the two sets of parts.
struct DesignParts {
  double cutoffHz = 0;
  double resistorTolerancePercent = 0;
  CircuitParts ideal;
  CircuitParts chosen;
};

struct AnalysisSettings {
  SinglePoleOpAmp opAmp;
  SpreadSettings spread;  // trials 0: no spread
};

// The Butterworth deviations are taken at these multiples of the cutoff.
inline constexpr std::array<double, 3> kButterworthCheckRatios = {0.5, 1, 2};

// One set of parts with ideal op-amps.
struct CircuitSummary {
  double f3dbHz = 0;
  // Against the requested cutoff: 100 (f3db / cutoff - 1).
  double f3dbErrorPercent = 0;
  std::vector<Section> sections;
  double gainAtCutoffDb = 0;
  // The gain minus that of the Butterworth high-pass of the same order with
  // its -3 dB point at the requested cutoff, at kButterworthCheckRatios.
  std::array<double, 3> butterworthDeviationDb{};
};

// The chosen parts with the single-pole op-amp: a band-pass.
inline constexpr double kNarrowPassbandDecades = 1;
inline constexpr double kLowerEdgeShiftWarningPercent = 5;
struct OpAmpLimits {
  SinglePoleOpAmp opAmp;
  // Both missing when the gain never reaches -3 dB.
  std::optional<double> lowerF3dbHz;
  std::optional<double> upperF3dbHz;
  // log10(upper / lower).
  std::optional<double> passbandDecades;
  // The lower edge against the chosen parts' with ideal op-amps, in %.
  std::optional<double> lowerShiftPercent;
  // For a low-pass, whose -3 dB point is its upper edge: that edge against
  // the chosen parts' with ideal op-amps, in %.
  std::optional<double> upperShiftPercent;
  // Set when there is no passband, when it is narrower than
  // kNarrowPassbandDecades, or when the lower edge moves by more than
  // kLowerEdgeShiftWarningPercent; one line, the cases joined by "; ".
  std::optional<std::string> warning;
};

// The limits of `withOpAmp`, the chosen parts' response with the op-amp,
// against `idealOpAmpF3dbHz`, their -3 dB point with ideal op-amps: the
// lower edge of a high-pass, the upper edge of a low-pass.
OpAmpLimits OpAmpLimitsOf(const SinglePoleOpAmp& opAmp,
                          const CircuitResponse& withOpAmp,
                          double idealOpAmpF3dbHz, bool highPass);

struct DesignSummary {
  CircuitSummary ideal;
  CircuitSummary chosen;
  OpAmpLimits opAmp;
};

struct DesignAnalysis {
  DesignSummary summary;
  CircuitResponse ideal;
  CircuitResponse chosen;
  CircuitResponse chosenWithOpAmp;
  std::optional<ToleranceSpread> spread;  // none when trials is 0
};

// The analysis of a design in closed form from the circuits' own
// equations. A fault, never a result that is no number, when the cutoff is
// not a positive finite frequency, the two sets are not of one order 1 to
// 3, a part is not a positive finite number, an op-amp figure or a spread
// setting is out of its range, or the response cannot be computed.
std::variant<DesignAnalysis, AnalysisFault> AnalyseDesign(
    const DesignParts& design, const AnalysisSettings& settings = {});

}  // namespace kelvanor
