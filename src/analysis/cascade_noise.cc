#include "analysis/cascade_noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

#include "analysis/cascade_part_names.h"
#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

constexpr double kFourKt =
    4 * kBoltzmannJoulesPerKelvin * kNoiseTemperatureKelvin;

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }
bool NonNegativeFinite(double value) {
  return std::isfinite(value) && value >= 0;
}

std::optional<AnalysisFault> CheckCascade(const CascadeParts& cascade) {
  if (cascade.empty()) return AnalysisFault{"the cascade has no section"};
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const SectionParts& parts = cascade[i];
    const std::string where = "section " + std::to_string(i + 1);
    for (int k = 0; k < ShapingResistorCount(parts.kind); ++k) {
      if (!PositiveFinite(parts.resistorsOhms[k])) {
        return AnalysisFault{where + " has a resistor of " +
                             ShortestText(parts.resistorsOhms[k]) + " ohm"};
      }
    }
    for (int k = 0; k < ShapingCapacitorCount(parts.kind); ++k) {
      if (!PositiveFinite(parts.capacitorsFarads[k])) {
        return AnalysisFault{where + " has a capacitor of " +
                             ShortestText(parts.capacitorsFarads[k]) + " F"};
      }
    }
    if (!NonNegativeFinite(parts.feedbackOhms)) {
      return AnalysisFault{where + " has a feedback resistor of " +
                           ShortestText(parts.feedbackOhms) + " ohm"};
    }
  }
  return std::nullopt;
}

std::optional<AnalysisFault> CheckOpAmp(const StageOpAmp& opAmp) {
  const std::pair<double, const char*> figures[] = {
      {InputCapacitanceFarads(opAmp.gain), "input capacitance"},
      {opAmp.voltageNoiseVoltsPerRootHz, "voltage noise"},
      {opAmp.currentNoiseAmpsPerRootHz, "current noise"},
  };
  for (const auto& [value, what] : figures) {
    if (!NonNegativeFinite(value)) {
      return AnalysisFault{"the op-amp's " + std::string(what) + " " +
                           ShortestText(value) + " is not 0 or more"};
    }
  }
  if (opAmp.gain && !(PositiveFinite(opAmp.gain->gainBandwidthHz) &&
                      PositiveFinite(opAmp.gain->openLoopGain))) {
    return AnalysisFault{
        "the op-amp's gain-bandwidth and open-loop gain "
        "must be positive"};
  }
  return std::nullopt;
}

std::vector<std::string> SourceNames(const CascadeParts& cascade) {
  std::vector<std::string> names;
  for (const SectionNames& section : CascadePartNames(cascade)) {
    names.insert(names.end(), section.resistors.begin(),
                 section.resistors.end());
    if (!section.feedback.empty()) names.push_back(section.feedback);
    names.push_back(section.opAmp + " en");
    names.push_back(section.opAmp + " in");
  }
  return names;
}

using Densities = std::vector<double>;

double Sum(const Densities& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// Simpson's rule on [a, b] of a vector-valued integrand, halved where the
// halves' sum differs from the whole by more than `tolerance`.
class AdaptiveSimpson {
 public:
  explicit AdaptiveSimpson(std::function<Densities(double)> integrand)
      : integrand_(std::move(integrand)) {}

  // The integrand's values at a, (a + b) / 2 and b come from the caller,
  // who has them already from the rough pass.
  Densities Integrate(double a, double b, const Densities& fa,
                      const Densities& fm, const Densities& fb,
                      double tolerance) {
    return Refine(a, b, fa, fm, fb, Rule(a, b, fa, fm, fb), tolerance, 0);
  }

  Densities At(double x) const { return integrand_(x); }

  // The rule once, without refining.
  static Densities Rule(double a, double b, const Densities& fa,
                        const Densities& fm, const Densities& fb) {
    Densities area(fa.size());
    for (std::size_t k = 0; k < area.size(); ++k) {
      area[k] = (b - a) / 6 * (fa[k] + 4 * fm[k] + fb[k]);
    }
    return area;
  }

 private:
  Densities Refine(double a, double b, const Densities& fa, const Densities& fm,
                   const Densities& fb, const Densities& whole,
                   double tolerance, int depth) {
    const double m = (a + b) / 2;
    const Densities flm = integrand_((a + m) / 2),
                    frm = integrand_((m + b) / 2);
    Densities left = Rule(a, m, fa, flm, fm), right = Rule(m, b, fm, frm, fb);
    const double error = Sum(left) + Sum(right) - Sum(whole);
    if (depth >= kMaxDepth || std::abs(error) <= 15 * tolerance) {
      for (std::size_t k = 0; k < left.size(); ++k) left[k] += right[k];
      return left;
    }
    left = Refine(a, m, fa, flm, fm, left, tolerance / 2, depth + 1);
    right = Refine(m, b, fm, frm, fb, right, tolerance / 2, depth + 1);
    for (std::size_t k = 0; k < left.size(); ++k) left[k] += right[k];
    return left;
  }

  static constexpr int kMaxDepth = 30;
  std::function<Densities(double)> integrand_;
};

// Panels a decade holds before the rule adapts: narrow enough that no
// resonance of a practical Q falls between the first samples unseen.
constexpr double kPanelsPerDecade = 64;
constexpr double kRelativeTolerance = 1e-8;

}  // namespace

CascadeNoise::CascadeNoise(CascadeParts cascade, StageOpAmp opAmp,
                           std::vector<std::string> sources)
    : cascade_(std::move(cascade)),
      opAmp_(opAmp),
      sources_(std::move(sources)) {}

std::variant<CascadeNoise, AnalysisFault> CascadeNoise::Of(
    const CascadeParts& cascade, const StageOpAmp& opAmp) {
  if (auto fault = CheckCascade(cascade)) return *fault;
  if (auto fault = CheckOpAmp(opAmp)) return *fault;
  return CascadeNoise(cascade, opAmp, SourceNames(cascade));
}

std::vector<double> CascadeNoise::PowerDensities(double frequencyHz) const {
  const std::complex<double> follower = FollowerGain(opAmp_.gain, frequencyHz);
  std::vector<StageNetwork> networks;
  std::vector<StageTransfer> transfers;
  networks.reserve(cascade_.size());
  transfers.reserve(cascade_.size());
  for (const SectionParts& parts : cascade_) {
    networks.emplace_back(parts, InputCapacitanceFarads(opAmp_.gain),
                          frequencyHz);
    transfers.push_back(StageTransferOf(networks.back(), follower));
  }
  // The power gain from each stage's output to the cascade's.
  std::vector<double> after(cascade_.size(), 1.0);
  for (std::size_t i = cascade_.size() - 1; i > 0; --i) {
    after[i - 1] = after[i] * std::norm(transfers[i].stage);
  }

  const double en2 =
      opAmp_.voltageNoiseVoltsPerRootHz * opAmp_.voltageNoiseVoltsPerRootHz;
  const double in2 =
      opAmp_.currentNoiseAmpsPerRootHz * opAmp_.currentNoiseAmpsPerRootHz;
  std::vector<double> densities;
  densities.reserve(sources_.size());
  for (std::size_t i = 0; i < cascade_.size(); ++i) {
    const SectionParts& parts = cascade_[i];
    const StageNetwork& network = networks[i];
    // Power gain from a voltage in series with the follower's input.
    const double series = std::norm(transfers[i].series) * after[i];
    for (int k = 0; k < ShapingResistorCount(parts.kind); ++k) {
      const ResistorNodes nodes = ShapingResistorNodes(parts.kind, k);
      const std::complex<double> perAmpere =
          network.PerAmpereInto(nodes.from) - network.PerAmpereInto(nodes.to);
      densities.push_back(kFourKt / parts.resistorsOhms[k] *
                          std::norm(perAmpere) * series);
    }
    // The feedback resistor carries only the inverting input's current, so
    // its noise and that current's drop stand in series with the input.
    const double feedback = parts.feedbackOhms;
    if (feedback > 0) densities.push_back(kFourKt * feedback * series);
    densities.push_back(en2 * series);
    const double plusOhms2 = std::norm(network.PerAmpereInto(StageNode::kPlus));
    densities.push_back(in2 * (plusOhms2 + feedback * feedback) * series);
  }
  return densities;
}

double CascadeNoise::OutputDensity(double frequencyHz) const {
  return std::sqrt(Sum(PowerDensities(frequencyHz)));
}

std::variant<NoiseIntegral, AnalysisFault> CascadeNoise::Integrate(
    double lowHz, double highHz) const {
  if (!(PositiveFinite(lowHz) && std::isfinite(highHz) && highHz > lowHz)) {
    return AnalysisFault{"the noise band " + ShortestText(lowHz) + " to " +
                         ShortestText(highHz) +
                         " Hz is not two rising positive frequencies"};
  }
  // Over u = ln f the integrand S(f) f is smooth on a logarithmic band.
  AdaptiveSimpson simpson([this](double u) {
    const double hertz = std::exp(u);
    Densities densities = PowerDensities(hertz);
    for (double& density : densities) density *= hertz;
    return densities;
  });
  const double a = std::log(lowHz), b = std::log(highHz);
  const int panels = std::max(
      1,
      static_cast<int>(std::ceil((b - a) / std::log(10) * kPanelsPerDecade)));
  const double width = (b - a) / panels;
  const auto edge = [&](int p) { return a + p * width; };
  // Each panel's ends and middle, sampled once for both passes.
  std::vector<Densities> edges, middles;
  edges.reserve(panels + 1);
  middles.reserve(panels);
  edges.push_back(simpson.At(edge(0)));
  double rough = 0;
  for (int p = 0; p < panels; ++p) {
    middles.push_back(simpson.At((edge(p) + edge(p + 1)) / 2));
    edges.push_back(simpson.At(edge(p + 1)));
    rough += Sum(AdaptiveSimpson::Rule(edge(p), edge(p + 1), edges[p],
                                       middles[p], edges[p + 1]));
  }
  // With the whole known roughly, each panel is refined to its share of the
  // tolerance.
  Densities power(sources_.size(), 0.0);
  for (int p = 0; p < panels; ++p) {
    const Densities area =
        simpson.Integrate(edge(p), edge(p + 1), edges[p], middles[p],
                          edges[p + 1], kRelativeTolerance * rough / panels);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] += area[k];
  }

  NoiseIntegral integral{lowHz, highHz, std::sqrt(Sum(power)), {}, {}};
  const double total = Sum(power);
  for (std::size_t k = 0; k < power.size(); ++k) {
    integral.contributions.push_back(
        {sources_[k], std::sqrt(power[k]), total > 0 ? power[k] / total : 0});
  }
  const auto dominant = std::max_element(power.begin(), power.end());
  integral.dominant = sources_[dominant - power.begin()];
  return integral;
}

std::pair<double, double> DefaultNoiseBandHz(
    bool highPass, double cutoffHz, std::optional<double> upperEdgeHz) {
  const double low = highPass ? std::max(kDefaultNoiseBandHz.first, cutoffHz)
                              : kDefaultNoiseBandHz.first;
  const double high = highPass ? std::min(kDefaultNoiseBandHz.second,
                                          upperEdgeHz.value_or(HUGE_VAL))
                               : std::min(kDefaultNoiseBandHz.second, cutoffHz);
  if (low < high) return {low, high};
  return highPass ? std::pair{cutoffHz, 10 * cutoffHz}
                  : std::pair{cutoffHz / 10, cutoffHz};
}

}  // namespace kelvanor
