#include "analysis/cascade_noise.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The 15-point Gauss-Kronrod rule on [-1, 1] (its nodes from the ends to
// the middle, each but the middle one used at -x and x) and the 7-point
// Gauss rule within it, on every other node: the two differ by far more
// than the larger rule's own error, which makes the difference a safe
// estimate of it.
constexpr std::array<double, 8> kKronrodNodes = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
constexpr std::array<double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// For nodes 1, 3, 5 and 7.
constexpr std::array<double, 4> kGaussWeights = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Panels a decade holds before the rule adapts: with 15 points each, no
// resonance of a practical Q falls between them unseen.
constexpr double kPanelsPerDecade = 2;
// What the rules' difference may be, against the whole band's noise: the
// Kronrod rule's own error lies orders of magnitude below it.
constexpr double kRelativeTolerance = 1e-6;
constexpr int kMaxDepth = 30;

// One panel's integral of every source, and how far the Gauss rule's sum
// of them lies from the Kronrod rule's.
struct Panel {
  Densities area;
  double error = 0;
};

// The integral over u = ln f of S(f) f, on a logarithmic band a smooth
// function of u, panel by panel.
class LogBandIntegral {
 public:
  explicit LogBandIntegral(const CascadeNoise& noise) : noise_(noise) {}

  Panel Rule(double a, double b) const {
    const double middle = (a + b) / 2, half = (b - a) / 2;
    Panel panel{Densities(noise_.Sources().size(), 0.0), 0};
    double gauss = 0;
    for (int i = 0; i < 8; ++i) {
      const int sides = i < 7 ? 2 : 1;
      for (int side = 0; side < sides; ++side) {
        const double u =
            middle + (side == 0 ? 1 : -1) * half * kKronrodNodes[i];
        const double hertz = std::exp(u);
        const Densities densities = noise_.PowerDensities(hertz);
        const double weight = kKronrodWeights[i] * half * hertz;
        for (std::size_t k = 0; k < densities.size(); ++k) {
          panel.area[k] += weight * densities[k];
        }
        if (i % 2 == 1)
          gauss += kGaussWeights[i / 2] * half * hertz * Sum(densities);
      }
    }
    panel.error = std::abs(Sum(panel.area) - gauss);
    return panel;
  }

  // `panel`, the rule on [a, b], halved until the error is within
  // `tolerance`; its area added to `into`.
  void Refine(double a, double b, const Panel& panel, double tolerance,
              int depth, Densities& into) const {
    if (panel.error <= tolerance || depth >= kMaxDepth) {
      for (std::size_t k = 0; k < into.size(); ++k) into[k] += panel.area[k];
      return;
    }
    const double m = (a + b) / 2;
    Refine(a, m, Rule(a, m), tolerance / 2, depth + 1, into);
    Refine(m, b, Rule(m, b), tolerance / 2, depth + 1, into);
  }

 private:
  const CascadeNoise& noise_;
};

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
  const double en2 =
      opAmp_.voltageNoiseVoltsPerRootHz * opAmp_.voltageNoiseVoltsPerRootHz;
  const double in2 =
      opAmp_.currentNoiseAmpsPerRootHz * opAmp_.currentNoiseAmpsPerRootHz;
  std::vector<double> densities(sources_.size());
  // From the last stage back, so that the power gain from each stage's
  // output to the cascade's is the product of the stages already done;
  // each stage's sources end where the next one's begin.
  double after = 1;
  auto end = densities.end();
  for (std::size_t i = cascade_.size(); i-- > 0;) {
    const SectionParts& parts = cascade_[i];
    const StageNetwork network(parts, InputCapacitanceFarads(opAmp_.gain),
                               frequencyHz);
    const StageTransfer transfer = StageTransferOf(network, follower);
    const double feedback = parts.feedbackOhms;
    const int resistors = ShapingResistorCount(parts.kind);
    auto density = end - (resistors + (feedback > 0 ? 1 : 0) + 2);
    end = density;
    // Power gain from a voltage in series with the follower's input.
    const double series = std::norm(transfer.series) * after;
    for (int k = 0; k < resistors; ++k) {
      const ResistorNodes nodes = ShapingResistorNodes(parts.kind, k);
      const std::complex<double> perAmpere =
          network.PerAmpereInto(nodes.from) - network.PerAmpereInto(nodes.to);
      *density++ =
          kFourKt / parts.resistorsOhms[k] * std::norm(perAmpere) * series;
    }
    // The feedback resistor carries only the inverting input's current, so
    // its noise and that current's drop stand in series with the input.
    if (feedback > 0) *density++ = kFourKt * feedback * series;
    *density++ = en2 * series;
    const double plusOhms2 = std::norm(network.PerAmpereInto(StageNode::kPlus));
    *density = in2 * (plusOhms2 + feedback * feedback) * series;
    after *= std::norm(transfer.stage);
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
  const LogBandIntegral integrand(*this);
  const double a = std::log(lowHz), b = std::log(highHz);
  const int panels = std::max(
      1,
      static_cast<int>(std::ceil((b - a) / std::log(10) * kPanelsPerDecade)));
  const double width = (b - a) / panels;
  const auto edge = [&](int p) { return a + p * width; };
  std::vector<Panel> rough;
  rough.reserve(panels);
  double whole = 0;
  for (int p = 0; p < panels; ++p) {
    rough.push_back(integrand.Rule(edge(p), edge(p + 1)));
    whole += Sum(rough.back().area);
  }
  // Far above any circuit's frequencies the densities overflow; a panel
  // that is not a number would be refined to the last depth.
  if (!std::isfinite(whole)) {
    return AnalysisFault{"the noise over " + ShortestText(lowHz) + " to " +
                         ShortestText(highHz) + " Hz cannot be computed"};
  }
  // With the whole known roughly, each panel is refined to its share of the
  // tolerance.
  Densities power(sources_.size(), 0.0);
  for (int p = 0; p < panels; ++p) {
    integrand.Refine(edge(p), edge(p + 1), rough[p],
                     kRelativeTolerance * whole / panels, 0, power);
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
