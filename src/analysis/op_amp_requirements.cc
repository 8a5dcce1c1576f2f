#include "analysis/op_amp_requirements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/cascade_noise.h"
#include "analysis/cascade_part_names.h"
#include "analysis/engineering_text.h"
#include "analysis/polynomial.h"
#include "analysis/transfer_function.h"

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A root of `p` from a close guess, by Newton's rule: the closed form of a
// cubic loses the small roots' digits beside a far one.
std::complex<double> Polished(const Polynomial& p, std::complex<double> root) {
  for (int i = 0; i < 100; ++i) {
    std::complex<double> value = 0, slope = 0;
    for (int k = p.degree; k >= 0; --k) {
      slope = slope * root + value;
      value = value * root + p[k];
    }
    if (slope == 0.0) break;
    const std::complex<double> step = value / slope;
    root -= step;
    if (std::abs(step) <= 1e-15 * std::abs(root)) break;
  }
  return root;
}

// How far an op-amp of `gainBandwidthHz` moves the stage, in percent: the
// larger of its f0's and its Q's moves; infinite when it leaves the stage
// no such poles.
double ShiftPercent(const SectionParts& parts, const SectionTarget& ideal,
                    double gainBandwidthHz) {
  const auto moved = StageSectionWith(parts, SinglePoleOpAmp{gainBandwidthHz});
  if (!moved || (ideal.q && !moved->q)) return HUGE_VAL;
  double shift = std::abs(moved->f0Hz / ideal.f0Hz - 1);
  if (ideal.q) shift = std::max(shift, std::abs(*moved->q / *ideal.q - 1));
  return shift * 100;
}

// The least gain-bandwidth that moves the stage by under the limit, to a
// part in 1e9. The shift falls about as 1 / GBW, so log shift against
// log GBW is close to a straight line: regula falsi on it (Illinois: an end
// kept twice has its value halved) needs a handful of steps where a
// bisection needs 35; a step with no finite shift to go by bisects.
double RequiredGainBandwidthHz(const SectionParts& parts) {
  const SectionTarget ideal = SectionOf(parts);
  // From a gain-bandwidth at the stage's f0, which moves it far, to one a
  // million times its f0 Q, which moves it by a millionth.
  double low = std::log(ideal.f0Hz);
  double high = std::log(ideal.f0Hz * 1e6 * ideal.q.value_or(1));
  const auto excess = [&](double logHz) {
    return std::log(ShiftPercent(parts, ideal, std::exp(logHz)) /
                    kStageShiftLimitPercent);
  };
  double excessLow = excess(low), excessHigh = excess(high);
  enum class End { kNone, kLow, kHigh } moved = End::kNone;
  for (int i = 0; i < 200 && high - low > 1e-9; ++i) {
    double next = high - excessHigh * (high - low) / (excessHigh - excessLow);
    if (!std::isfinite(excessLow) || !(next > low && next < high)) {
      next = (low + high) / 2;
    }
    const double shift = ShiftPercent(parts, ideal, std::exp(next));
    const double nextExcess = std::log(shift / kStageShiftLimitPercent);
    if (shift < kStageShiftLimitPercent) {
      high = next;
      excessHigh = nextExcess;
      if (moved == End::kHigh) excessLow /= 2;
      moved = End::kHigh;
    } else {
      low = next;
      excessLow = nextExcess;
      if (moved == End::kLow) excessHigh /= 2;
      moved = End::kLow;
    }
  }
  return std::exp(high);
}

double GainOfFirst(const CascadeParts& cascade, std::size_t stages,
                   double hertz) {
  double gain = 1;
  for (std::size_t i = 0; i < stages; ++i) {
    gain *= std::abs(SectionGain(cascade[i], hertz));
  }
  return gain;
}

// The largest gain of the first `stages` stages from six decades below the
// top to the top: at an end of that band or where their power gain
// g^2 x^n / Q(x) turns (x the square of the normalised frequency), which is
// where n Q(x) - x Q'(x) = 0.
double PeakGain(const CascadeParts& cascade, std::size_t stages, double topHz) {
  const double lowHz = topHz * 1e-6;
  double best = std::max(GainOfFirst(cascade, stages, lowHz),
                         GainOfFirst(cascade, stages, topHz));
  const auto transfer = CascadeTransferFunction(
      CascadeParts(cascade.begin(), cascade.begin() + stages), std::nullopt);
  // Parts too far apart for doubles: the band's ends are all there is.
  if (!transfer) return best;
  const WholeFraction whole = Whole(*transfer);
  Polynomial turns = SquaredMagnitudeOnImaginaryAxis(whole.denominator);
  for (int i = 0; i <= turns.degree; ++i) {
    turns.coefficients[i] *= whole.numeratorPower - i;
  }
  turns.Trim();
  const double hertzPerUnit = transfer->referenceRadPerS / kTwoPi;
  const auto squared = [&](double hertz) {
    return (hertz / hertzPerUnit) * (hertz / hertzPerUnit);
  };
  std::array<double, Polynomial::kMaxDegree> roots{};
  const int count =
      RealRootsBetween(turns, squared(lowHz), squared(topHz), roots);
  for (int i = 0; i < count; ++i) {
    best = std::max(
        best, GainOfFirst(cascade, stages, std::sqrt(roots[i]) * hertzPerUnit));
  }
  return best;
}

bool Meets(const OpAmpPart& part, const std::vector<StageRequirement>& needs,
           double supplySpanVolts) {
  if (supplySpanVolts < part.supplyMinVolts ||
      supplySpanVolts > part.supplyMaxVolts) {
    return false;
  }
  return std::all_of(needs.begin(), needs.end(), [&](const auto& need) {
    return part.gainBandwidthHz >= need.gainBandwidthHz &&
           part.slewRateVoltsPerSecond >= need.slewRateVoltsPerSecond;
  });
}

}  // namespace

StageOpAmp StageOpAmpOf(const OpAmpPart& part) {
  return {SinglePoleOpAmp{.gainBandwidthHz = part.gainBandwidthHz,
                          .inputCapacitanceFarads =
                              part.inputCapacitanceFarads.value_or(0)},
          part.voltageNoiseVoltsPerRootHz.value_or(0),
          part.currentNoiseAmpsPerRootHz.value_or(0)};
}

std::optional<SectionTarget> StageSectionWith(
    const SectionParts& parts, const std::optional<SinglePoleOpAmp>& gain) {
  const auto transfer = CascadeTransferFunction({parts}, gain);
  if (!transfer) return std::nullopt;
  // A first-order stage's pole is the RC network's whatever the follower
  // (which adds its own pole after it): what the op-amp moves is the
  // corner, where the stage passes half the power.
  if (!IsSecondOrder(parts.kind)) {
    const PassbandEdges edges = MinusThreeDbEdges(*transfer);
    const auto corner = IsHighPass(parts.kind) ? edges.lowerHz : edges.upperHz;
    if (!corner) return std::nullopt;
    return SectionTarget{parts.kind, *corner, std::nullopt};
  }
  const Polynomial& denominator = transfer->stages.front().denominator;
  std::array<std::complex<double>, 3> roots{};
  const int count = ComplexRoots(denominator, roots);
  // The op-amp's own pole lies far out: drop the root farthest from 0.
  if (count == 3) {
    int farthest = 0;
    for (int k = 1; k < 3; ++k) {
      if (std::abs(roots[k]) > std::abs(roots[farthest])) farthest = k;
    }
    std::swap(roots[farthest], roots[2]);
  }
  const std::complex<double> r0 = Polished(denominator, roots[0]);
  const std::complex<double> r1 = Polished(denominator, roots[1]);
  const double wn = std::sqrt(std::abs(r0 * r1));
  return SectionTarget{parts.kind, wn * transfer->referenceRadPerS / kTwoPi,
                       wn / -(r0 + r1).real()};
}

std::variant<std::vector<StageRequirement>, AnalysisFault> StageRequirements(
    const CascadeParts& cascade, double swingVoltsPeak, double topHz) {
  const auto check = CascadeNoise::Of(cascade, {});
  if (const auto* fault = std::get_if<AnalysisFault>(&check)) return *fault;
  for (const auto& [value, what] :
       {std::pair{swingVoltsPeak, "swing"}, {topHz, "top of the band"}}) {
    if (!std::isfinite(value) || value <= 0) {
      return AnalysisFault{"the " + std::string(what) + " " +
                           ShortestText(value) + " is not a positive number"};
    }
  }
  const std::vector<SectionNames> names = CascadePartNames(cascade);
  std::vector<StageRequirement> requirements;
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const double peak = PeakGain(cascade, i + 1, topHz);
    requirements.push_back({names[i].opAmp, RequiredGainBandwidthHz(cascade[i]),
                            peak, kTwoPi * topHz * swingVoltsPeak * peak});
  }
  return requirements;
}

std::vector<OpAmpSuggestion> SuggestOpAmps(
    const OpAmpTable& table, const CascadeParts& cascade,
    const std::vector<StageRequirement>& requirements, double supplySpanVolts,
    double lowHz, double highHz) {
  std::vector<OpAmpSuggestion> suggestions;
  for (const OpAmpPart& part : table.parts()) {
    if (!Meets(part, requirements, supplySpanVolts)) continue;
    OpAmpSuggestion suggestion{&part, std::nullopt};
    if (part.voltageNoiseVoltsPerRootHz && part.currentNoiseAmpsPerRootHz) {
      const auto noise = CascadeNoise::Of(cascade, StageOpAmpOf(part));
      if (const auto* analysis = std::get_if<CascadeNoise>(&noise)) {
        const auto integral = analysis->Integrate(lowHz, highHz);
        if (const auto* total = std::get_if<NoiseIntegral>(&integral)) {
          suggestion.noiseVoltsRms = total->totalVoltsRms;
        }
      }
    }
    suggestions.push_back(suggestion);
  }
  std::stable_sort(
      suggestions.begin(), suggestions.end(), [](const auto& a, const auto& b) {
        if (!a.noiseVoltsRms || !b.noiseVoltsRms) {
          return a.noiseVoltsRms.has_value() && !b.noiseVoltsRms.has_value();
        }
        return *a.noiseVoltsRms < *b.noiseVoltsRms;
      });
  return suggestions;
}

}  // namespace kelvanor
