#include "analysis/op_amp_requirements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/cascade_noise.h"
#include "analysis/cascade_part_names.h"
#include "analysis/engineering_text.h"
#include "analysis/polynomial.h"

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The stage's denominator, found from its gain on a circle of radius w0
// about the origin: s^k / T(s) is a polynomial of degree 3 at most (k the
// zeros at the origin a high-pass has), whose coefficients are the discrete
// Fourier transform of its values at eight points of the circle.
Polynomial StageDenominator(const SectionParts& parts, const StageOpAmp& opAmp,
                            double radiusRadPerS) {
  constexpr int kPoints = 8;
  const int zeros =
      IsHighPass(parts.kind) ? (IsSecondOrder(parts.kind) ? 2 : 1) : 0;
  std::array<std::complex<double>, 4> sums{};
  for (int m = 0; m < kPoints; ++m) {
    const std::complex<double> turn = std::polar(1.0, kTwoPi * m / kPoints);
    const std::complex<double> s = radiusRadPerS * turn;
    const std::complex<double> value =
        std::pow(s, zeros) / StageGainAt(parts, opAmp, s);
    for (int k = 0; k < 4; ++k) sums[k] += value * std::pow(std::conj(turn), k);
  }
  Polynomial denominator;
  denominator.degree = 3;
  double largest = 0;
  for (int k = 0; k < 4; ++k) {
    denominator.coefficients[k] =
        sums[k].real() / kPoints / std::pow(radiusRadPerS, k);
    largest = std::max(largest, std::abs(sums[k].real()));
  }
  // What is left of a coefficient the stage does not have is rounding.
  for (int k = 3; k > 0; --k) {
    if (std::abs(sums[k].real()) > 1e-9 * largest) break;
    denominator.coefficients[k] = 0;
  }
  denominator.Trim();
  return denominator;
}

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

// A first-order stage's pole is the RC network's whatever the follower
// (which adds its own pole after it): what the op-amp moves is the corner,
// where the stage passes half the power, found by bisection near the
// ideal one.
double FirstOrderCornerHz(const SectionParts& parts, const StageOpAmp& opAmp,
                          double idealHz) {
  const auto power = [&](double hertz) {
    return std::norm(StageGain(parts, opAmp, hertz));
  };
  const bool highPass = IsHighPass(parts.kind);
  double stop = highPass ? idealHz / 4 : idealHz * 4;
  double pass = highPass ? idealHz * 4 : idealHz / 4;
  for (int i = 0; i < 200; ++i) {
    const double middle = std::sqrt(stop * pass);
    // Once the middle is an end, every further step leaves the ends as they
    // are: the corner is as exact as a double holds it.
    const bool settled = middle == stop || middle == pass;
    (power(middle) < 0.5 ? stop : pass) = middle;
    if (settled) break;
  }
  return std::sqrt(stop * pass);
}

bool Within(double moved, double ideal) {
  return std::abs(moved / ideal - 1) * 100 < kStageShiftLimitPercent;
}

bool MeetsStage(const SectionParts& parts, double gainBandwidthHz) {
  const SectionTarget ideal = SectionOf(parts);
  const SectionTarget moved = StageSectionWith(
      parts, StageOpAmp{SinglePoleOpAmp{gainBandwidthHz}, 0, 0});
  return Within(moved.f0Hz, ideal.f0Hz) &&
         (!ideal.q || (moved.q && Within(*moved.q, *ideal.q)));
}

double RequiredGainBandwidthHz(const SectionParts& parts) {
  const SectionTarget ideal = SectionOf(parts);
  // From a gain-bandwidth at the stage's f0, which moves it far, to one a
  // million times its f0 Q, which moves it by a millionth.
  double low = ideal.f0Hz, high = ideal.f0Hz * 1e6 * ideal.q.value_or(1);
  for (int i = 0; i < 60 && high / low > 1 + 1e-9; ++i) {
    const double middle = std::sqrt(low * high);
    (MeetsStage(parts, middle) ? high : low) = middle;
  }
  return high;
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
// top to the top: the best of 100 points a decade, then a golden-section
// search between its neighbours.
double PeakGain(const CascadeParts& cascade, std::size_t stages, double topHz) {
  constexpr double kStep = 1.023292992280754;  // 10^(1/100)
  double best = topHz;
  double bestGain = GainOfFirst(cascade, stages, best);
  for (int k = 1; k <= 600; ++k) {
    const double hertz = topHz * std::pow(10.0, -k / 100.0);
    const double gain = GainOfFirst(cascade, stages, hertz);
    if (gain > bestGain) {
      best = hertz;
      bestGain = gain;
    }
  }
  const auto gainAt = [&](double logHz) {
    return GainOfFirst(cascade, stages, std::exp(logHz));
  };
  double low = std::log(best / kStep);
  double high = std::log(std::min(best * kStep, topHz));
  const double golden = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60; ++i) {
    const double a = high - golden * (high - low);
    const double b = low + golden * (high - low);
    if (gainAt(a) < gainAt(b)) {
      low = a;
    } else {
      high = b;
    }
  }
  return std::max(bestGain,
                  GainOfFirst(cascade, stages, std::exp((low + high) / 2)));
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

SectionTarget StageSectionWith(const SectionParts& parts,
                               const StageOpAmp& opAmp) {
  const SectionTarget ideal = SectionOf(parts);
  SectionTarget moved{parts.kind, 0, std::nullopt};
  if (!IsSecondOrder(parts.kind)) {
    moved.f0Hz = FirstOrderCornerHz(parts, opAmp, ideal.f0Hz);
    return moved;
  }
  const Polynomial denominator =
      StageDenominator(parts, opAmp, kTwoPi * ideal.f0Hz);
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
  moved.f0Hz = wn / kTwoPi;
  moved.q = wn / -(r0 + r1).real();
  return moved;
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
