/*
 * Compares a filter built of cascaded sections in three forms: with its ideal parts, with the
 * chosen parts, and with the chosen parts and the op-amp of the settings. AnalyseCascadeDesign
 * checks the design first, then computes the responses, the step responses and a summary for each
 * set of parts, and last the optional tolerance spread and the op-amp limits. The first stage that
 * fails ends the analysis with its fault, and the later stages rely on the checks made before
 * them.
 */
#include "analysis/cascade_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "analysis/transfer_function.h"

namespace kelvanor {

namespace {

// Null when the result holds a value. The pointer leads into `result`, so callers copy the fault
// out while the variant still lives.
template <typename T>
const AnalysisFault* FaultOf(const std::variant<T, AnalysisFault>& result) {
  return std::get_if<AnalysisFault>(&result);
}

// The first section can speak for the whole cascade because KindsMatch refuses a mixture of
// high-pass and other sections.
bool HighPass(const CascadeParts& parts) {
  return !parts.empty() && IsHighPass(parts.front().kind);
}

// Every section of `parts` of the kind of the target in its place.
bool KindsMatch(const CascadeParts& parts,
                const std::vector<SectionTarget>& targets) {
  if (parts.size() != targets.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].kind != targets[i].kind) return false;
    if (IsHighPass(parts[i].kind) != IsHighPass(targets[0].kind)) return false;
  }
  return true;
}

// The edge on the stopband side, empty when the response has none there.
std::optional<double> EdgeOf(const PassbandEdges& edges, bool highPass) {
  return highPass ? edges.lowerHz : edges.upperHz;
}

double IdealGainDb(const std::vector<SectionTarget>& targets,
                   double frequencyHz) {
  double decibels = 0;
  for (const SectionTarget& target : targets) {
    decibels += 20 * std::log10(std::abs(TargetGain(target, frequencyHz)));
  }
  return decibels;
}

// The passband from the cutoff to a million times beyond it, as an
// equal-step scale in frequency (a low-pass: down to DC) or in its
// reciprocal (a high-pass: up to infinity), where a ripple band's peaks and
// dips come at nearly equal spacing.
class PassbandScale {
 public:
  PassbandScale(double cutoffHz, bool highPass)
      : cutoffHz_(cutoffHz), highPass_(highPass) {}
  // u from 0 (far from the cutoff) to 1 (at it).
  double FrequencyHz(double u) const {
    // Keeps t above zero, where the high-pass branch would divide by it. For a 1000 Hz cutoff, u =
    // 0 gives 0.001 Hz for a low-pass and 1 GHz for a high-pass.
    const double far = 1e-6;
    const double t = far + (1 - far) * u;
    return highPass_ ? cutoffHz_ / t : cutoffHz_ * t;
  }

 private:
  double cutoffHz_;
  bool highPass_;
};

// The largest minus the smallest gain over the passband: samples at equal
// steps, each interior peak and dip refined by a golden-section search.
std::optional<double> PassbandRippleDb(const CircuitResponse& response,
                                       double cutoffHz, bool highPass,
                                       int order) {
  const PassbandScale scale(cutoffHz, highPass);
  const auto gainDb = [&](double u) -> std::optional<double> {
    const auto point = response.At(scale.FrequencyHz(u));
    if (!point) return std::nullopt;
    return point->magnitudeDb;
  };
  // A higher order can put more ripples in the band, so the step count grows with it: order 4
  // gives 80 steps and 81 values.
  const int samples = 16 * order + 16;
  std::vector<double> values(samples + 1);
  for (int i = 0; i <= samples; ++i) {
    const auto value = gainDb(static_cast<double>(i) / samples);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  double highest = *std::max_element(values.begin(), values.end());
  double lowest = *std::min_element(values.begin(), values.end());
  // The two end samples have no neighbour on one side and are not refined, but they already count
  // in `highest` and `lowest`.
  for (int i = 1; i < samples; ++i) {
    const bool peak = values[i] >= values[i - 1] && values[i] >= values[i + 1];
    const bool dip = values[i] <= values[i - 1] && values[i] <= values[i + 1];
    if (!peak && !dip) continue;
    // Turns a dip upside down, so that the same search for a maximum serves both. Three equal
    // samples are both peak and dip and are taken as a peak.
    const double sign = peak ? 1 : -1;
    constexpr double kGolden = 0.6180339887498949;
    double a = static_cast<double>(i - 1) / samples;
    double b = static_cast<double>(i + 1) / samples;
    // Each round keeps 0.618 of the bracket, so 40 rounds narrow it to about 4e-9 of its first
    // width.
    for (int k = 0; k < 40; ++k) {
      const double x1 = b - kGolden * (b - a);
      const double x2 = a + kGolden * (b - a);
      const auto f1 = gainDb(x1);
      const auto f2 = gainDb(x2);
      if (!f1 || !f2) return std::nullopt;
      // With the larger value at x1 the extreme lies below x2, so the upper end moves in;
      // otherwise the lower end does.
      if (sign * (*f1 - *f2) > 0) {
        b = x2;
      } else {
        a = x1;
      }
    }
    const auto extreme = gainDb((a + b) / 2);
    if (!extreme) return std::nullopt;
    // The samples stay in the comparison, so refining can only widen the range found so far.
    highest = std::max(highest, *extreme);
    lowest = std::min(lowest, *extreme);
  }
  return highest - lowest;
}

// Measures one set of parts against what the design asked for; `which` only words the fault. A
// response without the edges needed is a fault, not a summary with gaps.
std::variant<CascadeSummary, AnalysisFault> Summarise(
    const CascadeParts& parts, const CircuitResponse& response,
    const StepResponse& step, const CascadeDesignParts& design,
    std::string_view which) {
  const AnalysisFault lost{"the response of the " + std::string(which) +
                           " parts cannot be computed"};
  const bool highPass = HighPass(parts);
  const auto cutoff =
      EdgeOf(EdgesAtPowerRatio(response.Transfer(), design.cutoffPowerRatio),
             highPass);
  const auto f3db = EdgeOf(response.Edges(), highPass);
  if (!cutoff || !f3db) return lost;
  CascadeSummary summary;
  summary.cutoffHz = *cutoff;
  // Relative to the requested cutoff: 1020 Hz measured for 1000 Hz requested gives 100 * (1.02 -
  // 1) = 2 percent.
  summary.cutoffErrorPercent = 100 * (*cutoff / design.cutoffHz - 1);
  summary.f3dbHz = *f3db;
  summary.f3dbErrorPercent = 100 * (*f3db / design.cutoffHz - 1);
  summary.sections = SectionsOf(parts);
  for (std::size_t i = 0; i < kButterworthCheckRatios.size(); ++i) {
    // Scaled from the requested cutoff, not the measured one, so that a shifted cutoff shows up as
    // a deviation.
    const double frequencyHz = kButterworthCheckRatios[i] * design.cutoffHz;
    const auto point = response.At(frequencyHz);
    if (!point) return lost;
    summary.deviationDb[i] =
        point->magnitudeDb - IdealGainDb(design.targets, frequencyHz);
  }
  // The band ends at the measured cutoff, so that a shift of the cutoff is not counted as ripple.
  // Each section counts as order 2: three sections give order 6 and 112 steps.
  if (design.rippleBand) {
    summary.rippleDb = PassbandRippleDb(response, *cutoff, highPass,
                                        static_cast<int>(2 * parts.size()));
    if (!summary.rippleDb) return lost;
  }
  summary.step = {step.overshootPercent, step.settlingTimeS};
  return summary;
}

// Later steps divide by the cutoff and take the first target as given, so these checks must come
// first. A NaN fails `v > 0` and is refused as well.
std::optional<AnalysisFault> CheckDesign(const CascadeDesignParts& design) {
  const auto positive = [](double v) { return v > 0 && std::isfinite(v); };
  if (!positive(design.cutoffHz)) {
    return AnalysisFault{
        "the requested cutoff is not a positive finite frequency"};
  }
  if (!positive(design.cutoffPowerRatio)) {
    return AnalysisFault{
        "the gain that defines the cutoff is not a positive finite number"};
  }
  // Emptiness needs its own test, as KindsMatch finds two empty lists equal.
  if (design.targets.empty() || !KindsMatch(design.ideal, design.targets) ||
      !KindsMatch(design.chosen, design.targets)) {
    return AnalysisFault{
        "the ideal and the chosen parts are not sections of the kinds of the "
        "filter's sections"};
  }
  if (auto fault = CheckCascade(design.ideal, "ideal")) return fault;
  if (auto fault = CheckCascade(design.chosen, "chosen")) return fault;
  return std::nullopt;
}

}  // namespace

std::variant<CascadeAnalysis, AnalysisFault> AnalyseCascadeDesign(
    const CascadeDesignParts& design, const AnalysisSettings& settings) {
  if (auto fault = CheckDesign(design)) return *fault;
  // The first two responses are computed without an op-amp, so that the summaries show the effect
  // of the part values alone.
  auto ideal = AnalyseCascade(design.ideal, std::nullopt, "ideal");
  if (auto fault = FaultOf(ideal)) return *fault;
  auto chosen = AnalyseCascade(design.chosen, std::nullopt, "chosen");
  if (auto fault = FaultOf(chosen)) return *fault;
  auto withOpAmp = AnalyseCascade(design.chosen, settings.opAmp, "chosen");
  if (auto fault = FaultOf(withOpAmp)) return *fault;
  // These refer into the variants, which must therefore not be moved from before the return.
  const auto& idealResponse = std::get<CircuitResponse>(ideal);
  const auto& chosenResponse = std::get<CircuitResponse>(chosen);

  const auto idealStep = StepResponseOf(idealResponse.Transfer());
  const auto chosenStep = StepResponseOf(chosenResponse.Transfer());
  if (!idealStep || !chosenStep) {
    return AnalysisFault{"the step response of the parts cannot be computed"};
  }
  auto idealSummary =
      Summarise(design.ideal, idealResponse, *idealStep, design, "ideal");
  if (auto fault = FaultOf(idealSummary)) return *fault;
  auto chosenSummary =
      Summarise(design.chosen, chosenResponse, *chosenStep, design, "chosen");
  if (auto fault = FaultOf(chosenSummary)) return *fault;

  std::optional<ToleranceSpread> spread;
  // Zero trials leave `spread` empty, which is not a fault.
  if (settings.spread.trials != 0) {
    SpreadSettings spreadSettings = settings.spread;
    // The yield band is judged by the design's own cutoff and power ratio; whatever the caller put
    // in those two fields is overwritten, in a copy of the settings.
    if (spreadSettings.yieldBand) {
      spreadSettings.yieldBand->cutoffHz = design.cutoffHz;
      spreadSettings.yieldBand->cutoffPowerRatio = design.cutoffPowerRatio;
    }
    auto result = CascadeSpreadOf(
        design.chosen, design.resistorTolerancePercent, spreadSettings);
    if (auto fault = FaultOf(result)) return *fault;
    spread = std::get<ToleranceSpread>(result);
  }
  // Taken from the chosen parts without the op-amp, as the reference for its limits, and read
  // before the summary is moved away below.
  const double chosenF3db = std::get<CascadeSummary>(chosenSummary).f3dbHz;
  OpAmpLimits limits =
      OpAmpLimitsOf(settings.opAmp, std::get<CircuitResponse>(withOpAmp),
                    chosenF3db, HighPass(design.chosen));
  return CascadeAnalysis{std::get<CascadeSummary>(std::move(idealSummary)),
                         std::get<CascadeSummary>(std::move(chosenSummary)),
                         std::move(limits),
                         std::get<CircuitResponse>(std::move(ideal)),
                         std::get<CircuitResponse>(std::move(chosen)),
                         std::get<CircuitResponse>(std::move(withOpAmp)),
                         *idealStep,
                         *chosenStep,
                         std::move(spread)};
}

}  // namespace kelvanor
