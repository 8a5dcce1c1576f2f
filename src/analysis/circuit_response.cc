/*
 * Turns a set of parts into a response that can be evaluated at any frequency. The Analyse
 * functions check the parts, then the op-amp if one is given, and build a transfer function, which
 * becomes a CircuitResponse or a fault. The constructor finds each stage's poles once, and both
 * the gain and phase and the group delay are then sums over those stored poles. Frequencies are
 * scaled by the transfer function's reference, so the poles are in units of it too.
 */
#include "analysis/circuit_response.h"

#include <cmath>
#include <numbers>
#include <string>

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

std::optional<AnalysisFault> CheckOpAmp(const SinglePoleOpAmp& opAmp) {
  const auto positive = [](double v) { return v > 0 && std::isfinite(v); };
  if (!positive(opAmp.gainBandwidthHz)) {
    return AnalysisFault{
        "the op-amp's gain-bandwidth is not a positive "
        "finite frequency"};
  }
  if (!positive(opAmp.openLoopGain)) {
    return AnalysisFault{
        "the op-amp's open-loop gain is not a positive "
        "finite number"};
  }
  // Written as a negated comparison so that NaN fails as well; infinity passes it and is caught by
  // isfinite.
  if (!(opAmp.inputCapacitanceFarads >= 0) ||
      !std::isfinite(opAmp.inputCapacitanceFarads)) {
    return AnalysisFault{
        "the op-amp's input capacitance is not 0 or a positive finite "
        "number"};
  }
  return std::nullopt;
}

}  // namespace

CircuitResponse::CircuitResponse(const TransferFunction& transfer)
    : transfer_(transfer),
      poles_(transfer.stages.size()),
      edges_(MinusThreeDbEdges(transfer)) {
  for (std::size_t i = 0; i < transfer.stages.size(); ++i) {
    poles_[i].count =
        ComplexRoots(transfer.stages[i].denominator, poles_[i].poles);
  }
}

std::optional<ResponsePoint> CircuitResponse::At(double frequencyHz) const {
  // Zero is refused along with NaN and negative values, since log10(w) below would be minus
  // infinity.
  if (!(frequencyHz > 0) || !std::isfinite(frequencyHz)) return std::nullopt;
  // Each factor on its own, in logarithms and angles: no product can
  // overflow, and the phase of each pole stays within +-90 degrees, so the
  // sum is unwrapped.
  const double w = kTwoPi * frequencyHz / transfer_.referenceRadPerS;
  double decibels = 0;
  double radians = 0;
  for (std::size_t i = 0; i < transfer_.stages.size(); ++i) {
    const Stage& stage = transfer_.stages[i];
    const Polynomial& d = stage.denominator;
    // A denominator is its leading coefficient times the product of (s - pole), so that
    // coefficient is divided out here and the poles follow one by one. Each power of s in the
    // numerator adds 20 dB per decade and a constant 90 degrees.
    decibels += 20 * std::log10(stage.numeratorGain / d[d.degree]) +
                20 * stage.numeratorPower * std::log10(w);
    radians += stage.numeratorPower * std::numbers::pi / 2;
    for (int k = 0; k < poles_[i].count; ++k) {
      const std::complex<double> pole = poles_[i].poles[k];
      // The vector from the pole to jw; re is positive for a pole in the left half-plane, which
      // keeps atan2 within +-90 degrees. A pole at -1 with w = 1 gives re = im = 1: 3.01 dB less
      // gain and 45 degrees less phase.
      const double re = -pole.real();
      const double im = w - pole.imag();
      decibels -= 10 * std::log10(re * re + im * im);
      radians -= std::atan2(im, re);
    }
  }
  if (!std::isfinite(decibels) || !std::isfinite(radians)) return std::nullopt;
  return ResponsePoint{decibels, radians * kDegreesPerRadian};
}

std::optional<double> CircuitResponse::GroupDelaySeconds(
    double frequencyHz) const {
  if (!(frequencyHz > 0) || !std::isfinite(frequencyHz)) return std::nullopt;
  // Each pole p adds -atan2(w - Im p, -Re p) to the phase; its slope in w
  // is -Re p / ((Re p)^2 + (w - Im p)^2) with the sign turned. The zeros at
  // the origin add a constant.
  const double w = kTwoPi * frequencyHz / transfer_.referenceRadPerS;
  double delay = 0;
  for (const StagePoles& stage : poles_) {
    for (int k = 0; k < stage.count; ++k) {
      const double re = -stage.poles[k].real();
      const double im = w - stage.poles[k].imag();
      delay += re / (re * re + im * im);
    }
  }
  if (!std::isfinite(delay)) return std::nullopt;
  // The sum is a slope per scaled w, so dividing by the reference gives seconds: a pole at -1 with
  // w = 1 adds 0.5, which is 0.5 ms at a reference of 1000 rad/s.
  return delay / transfer_.referenceRadPerS;
}

namespace {

std::variant<CircuitResponse, AnalysisFault> ResponseOf(
    const std::optional<TransferFunction>& transfer, std::string_view which) {
  // Parts that each pass their check can still give no transfer function; that case becomes a
  // fault here, before the dereference below.
  if (!transfer) {
    return AnalysisFault{"the response of the " + std::string(which) +
                         " parts cannot be computed: their values lie too "
                         "far apart"};
  }
  return CircuitResponse(*transfer);
}

}  // namespace

std::variant<CircuitResponse, AnalysisFault> AnalyseCascade(
    const CascadeParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    std::string_view which) {
  if (auto fault = CheckCascade(parts, which)) return *fault;
  if (opAmp) {
    if (auto fault = CheckOpAmp(*opAmp)) return *fault;
  }
  return ResponseOf(CascadeTransferFunction(parts, opAmp), which);
}

std::variant<CircuitResponse, AnalysisFault> AnalyseCircuit(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    std::string_view which) {
  if (auto fault = CheckParts(parts, which)) return *fault;
  if (opAmp) {
    if (auto fault = CheckOpAmp(*opAmp)) return *fault;
  }
  return ResponseOf(CircuitTransferFunction(parts, opAmp), which);
}

std::vector<Section> CircuitSections(const CircuitParts& parts) {
  std::vector<Section> sections;
  // Goes through the cascade form and keeps only f0 and Q of each section; unlike AnalyseCircuit
  // it runs no CheckParts on the values.
  for (const SectionTarget& section : SectionsOf(CascadeOf(parts))) {
    sections.push_back({section.f0Hz, section.q});
  }
  return sections;
}

}  // namespace kelvanor
