/*
 * Measures a design's ideal and chosen parts against the requested cutoff, and the chosen ones
 * again with a single-pole op-amp. Three responses are computed first; the two with ideal op-amps
 * become summaries, and the third is reduced to limits measured from the chosen summary's -3 dB
 * point. The optional tolerance spread runs last, on the chosen parts. The first fault at any
 * stage ends the analysis and is returned as it is. A design is treated as a high-pass throughout,
 * so its -3 dB point is the lower edge.
 */
#include "analysis/design_analysis.h"

#include <cmath>

#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

// 10 log10(r^2n / (1 + r^2n)) for r = f / fc.
double ButterworthHighPassDb(int order, double ratio) {
  // Dividing the fraction through by r^2n leaves 1 + 1 / r^2n. Order 2 at ratio 0.5 gives a power
  // of 1/16 and -10 log10(17) = -12.3 dB; at ratio 1 every order gives -3.01 dB.
  double power = 1;
  for (int i = 0; i < 2 * order; ++i) power *= ratio;
  return -10 * std::log10(1 + 1 / power);
}

std::variant<CircuitSummary, AnalysisFault> Summarise(
    const CircuitParts& parts, const CircuitResponse& response, double cutoffHz,
    std::string_view which) {
  const AnalysisFault lost{"the response of the " + std::string(which) +
                           " parts cannot be computed"};
  // With ideal op-amps a high-pass must have a lower edge, so a missing one counts as a failed
  // computation, not as a design without a passband.
  if (!response.Edges().lowerHz) return lost;
  CircuitSummary summary;
  summary.f3dbHz = *response.Edges().lowerHz;
  summary.f3dbErrorPercent = 100 * (summary.f3dbHz / cutoffHz - 1);
  summary.sections = CircuitSections(parts);
  const auto atCutoff = response.At(cutoffHz);
  if (!atCutoff) return lost;
  summary.gainAtCutoffDb = atCutoff->magnitudeDb;
  for (std::size_t i = 0; i < kButterworthCheckRatios.size(); ++i) {
    const double ratio = kButterworthCheckRatios[i];
    // The multiple can leave the range of a double although the cutoff itself is finite: twice
    // 1e308 is infinite, At returns nothing, and the summary becomes a fault.
    const auto point = response.At(ratio * cutoffHz);
    if (!point) return lost;
    // Positive where the parts pass more than the Butterworth response does.
    summary.butterworthDeviationDb[i] =
        point->magnitudeDb - ButterworthHighPassDb(parts.order, ratio);
  }
  return summary;
}

// Reads the edges, passband and shifts, so those must be filled in before the call.
std::optional<std::string> Warning(const OpAmpLimits& limits) {
  std::string warning;
  const auto add = [&warning](const std::string& text) {
    warning += (warning.empty() ? "" : "; ") + text;
  };
  // A low-pass has its lower edge unset by design, so its upper edge alone decides this case.
  if (!limits.lowerF3dbHz && !limits.upperF3dbHz) {
    add("no passband: with a " +
        FrequencyText(limits.opAmp.gainBandwidthHz, 3) +
        " gain-bandwidth the gain never reaches -3 dB");
  }
  // The passband is set only when both edges exist, which is why the upper edge is read below
  // without a test. Edges at 1 kHz and 5 kHz give log10(5), shown as 0.70 decades.
  if (limits.passbandDecades &&
      *limits.passbandDecades < kNarrowPassbandDecades) {
    add("passband under one decade (" + FixedText(*limits.passbandDecades, 2) +
        ", up to " + FrequencyText(*limits.upperF3dbHz, 3) + ")");
  }
  // OpAmpLimitsOf fills at most one of the two shifts, by filter type, so the order of this choice
  // hides nothing.
  const std::optional<double> shift = limits.lowerShiftPercent
                                          ? limits.lowerShiftPercent
                                          : limits.upperShiftPercent;
  // The size of the move counts, in either direction, and exactly the limit does not warn.
  // FixedText writes a minus but no plus, hence the sign added below.
  if (shift && std::fabs(*shift) > kLowerEdgeShiftWarningPercent) {
    add("the op-amp moves the -3 dB point by " +
        std::string(*shift > 0 ? "+" : "") + FixedText(*shift, 1) + " %");
  }
  if (warning.empty()) return std::nullopt;
  return warning;
}

// Null on success. The pointer leads into `result`, so callers copy the fault out before the
// variant goes away.
template <typename T>
const AnalysisFault* FaultOf(const std::variant<T, AnalysisFault>& result) {
  return std::get_if<AnalysisFault>(&result);
}

}  // namespace

OpAmpLimits OpAmpLimitsOf(const SinglePoleOpAmp& opAmp,
                          const CircuitResponse& withOpAmp,
                          double idealOpAmpF3dbHz, bool highPass) {
  OpAmpLimits limits;
  limits.opAmp = opAmp;
  limits.upperF3dbHz = withOpAmp.Edges().upperHz;
  if (highPass) {
    limits.lowerF3dbHz = withOpAmp.Edges().lowerHz;
    if (limits.lowerF3dbHz && limits.upperF3dbHz) {
      limits.passbandDecades =
          std::log10(*limits.upperF3dbHz / *limits.lowerF3dbHz);
    }
    if (limits.lowerF3dbHz) {
      limits.lowerShiftPercent =
          100 * (*limits.lowerF3dbHz / idealOpAmpF3dbHz - 1);
    }
  } else if (limits.upperF3dbHz) {
    limits.upperShiftPercent =
        100 * (*limits.upperF3dbHz / idealOpAmpF3dbHz - 1);
  }
  // Must stay last, since the text is built from the fields set above.
  limits.warning = Warning(limits);
  return limits;
}

std::variant<DesignAnalysis, AnalysisFault> AnalyseDesign(
    const DesignParts& design, const AnalysisSettings& settings) {
  // Written as a negated comparison so that a NaN cutoff is refused too.
  if (!(design.cutoffHz > 0) || !std::isfinite(design.cutoffHz)) {
    return AnalysisFault{
        "the requested cutoff is not a positive finite "
        "frequency"};
  }
  if (design.ideal.order != design.chosen.order) {
    return AnalysisFault{"the ideal and the chosen parts are of two orders"};
  }
  auto ideal = AnalyseCircuit(design.ideal, std::nullopt, "ideal");
  if (auto fault = FaultOf(ideal)) return *fault;
  auto chosen = AnalyseCircuit(design.chosen, std::nullopt, "chosen");
  if (auto fault = FaultOf(chosen)) return *fault;
  auto withOpAmp = AnalyseCircuit(design.chosen, settings.opAmp, "chosen");
  if (auto fault = FaultOf(withOpAmp)) return *fault;

  auto idealSummary = Summarise(design.ideal, std::get<CircuitResponse>(ideal),
                                design.cutoffHz, "ideal");
  if (auto fault = FaultOf(idealSummary)) return *fault;
  auto chosenSummary =
      Summarise(design.chosen, std::get<CircuitResponse>(chosen),
                design.cutoffHz, "chosen");
  if (auto fault = FaultOf(chosenSummary)) return *fault;

  std::optional<ToleranceSpread> spread;
  if (settings.spread.trials != 0) {
    SpreadSettings spreadSettings = settings.spread;
    // Only the copy is changed: the yield band is judged around the design's own cutoff, whatever
    // cutoff the caller's settings held.
    if (spreadSettings.yieldBand)
      spreadSettings.yieldBand->cutoffHz = design.cutoffHz;
    auto result = SpreadOf(design.chosen, design.resistorTolerancePercent,
                           spreadSettings);
    if (auto fault = FaultOf(result)) return *fault;
    spread = std::get<ToleranceSpread>(result);
  }

  // A reference into chosenSummary, read after that summary is moved from below. It still holds
  // because braces evaluate left to right and moving a double copies it. The same order lets
  // OpAmpLimitsOf read withOpAmp before it is moved away.
  const auto& chosenF3db = std::get<CircuitSummary>(chosenSummary).f3dbHz;
  return DesignAnalysis{
      DesignSummary{
          std::get<CircuitSummary>(std::move(idealSummary)),
          std::get<CircuitSummary>(std::move(chosenSummary)),
          OpAmpLimitsOf(settings.opAmp, std::get<CircuitResponse>(withOpAmp),
                        chosenF3db, true)},
      std::get<CircuitResponse>(std::move(ideal)),
      std::get<CircuitResponse>(std::move(chosen)),
      std::get<CircuitResponse>(std::move(withOpAmp)), std::move(spread)};
}

}  // namespace kelvanor
