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
  return std::nullopt;
}

}  // namespace

CircuitResponse::CircuitResponse(const TransferFunction& transfer)
    : transfer_(transfer), edges_(MinusThreeDbEdges(transfer)) {
  for (int i = 0; i < transfer.stageCount; ++i) {
    poles_[i].count =
        ComplexRoots(transfer.stages[i].denominator, poles_[i].poles);
  }
}

std::optional<ResponsePoint> CircuitResponse::At(double frequencyHz) const {
  if (!(frequencyHz > 0) || !std::isfinite(frequencyHz)) return std::nullopt;
  // Each factor on its own, in logarithms and angles: no product can
  // overflow, and the phase of each pole stays within +-90 degrees, so the
  // sum is unwrapped.
  const double w = kTwoPi * frequencyHz / transfer_.referenceRadPerS;
  double decibels = 0;
  double radians = 0;
  for (int i = 0; i < transfer_.stageCount; ++i) {
    const Stage& stage = transfer_.stages[i];
    const Polynomial& d = stage.denominator;
    decibels += 20 * std::log10(stage.numeratorGain / d[d.degree]) +
                20 * stage.numeratorPower * std::log10(w);
    radians += stage.numeratorPower * std::numbers::pi / 2;
    for (int k = 0; k < poles_[i].count; ++k) {
      const std::complex<double> pole = poles_[i].poles[k];
      const double re = -pole.real();
      const double im = w - pole.imag();
      decibels -= 10 * std::log10(re * re + im * im);
      radians -= std::atan2(im, re);
    }
  }
  if (!std::isfinite(decibels) || !std::isfinite(radians)) return std::nullopt;
  return ResponsePoint{decibels, radians * kDegreesPerRadian};
}

std::variant<CircuitResponse, AnalysisFault> AnalyseCircuit(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    std::string_view which) {
  if (auto fault = CheckParts(parts, which)) return *fault;
  if (opAmp) {
    if (auto fault = CheckOpAmp(*opAmp)) return *fault;
  }
  const std::optional<TransferFunction> transfer =
      CircuitTransferFunction(parts, opAmp);
  if (!transfer) {
    return AnalysisFault{"the response of the " + std::string(which) +
                         " parts cannot be computed: their values lie too "
                         "far apart"};
  }
  return CircuitResponse(*transfer);
}

std::vector<Section> CircuitSections(const CircuitParts& parts) {
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  const auto firstOrder = [](double rr, double cc) {
    return Section{1 / (kTwoPi * rr * cc), std::nullopt};
  };
  // s^2 a + s Rf (Ca + Cb) + 1: w0 = 1 / sqrt(a), Q = sqrt(a) / (Rf (Ca + Cb)).
  const auto sallenKey = [](double ca, double cb, double rf, double rg) {
    const double rootA = std::sqrt(ca * cb * rf * rg);
    return Section{1 / (kTwoPi * rootA), rootA / (rf * (ca + cb))};
  };
  switch (parts.order) {
    case 1:
      return {firstOrder(r[0], c[0])};
    case 2:
      return {sallenKey(c[0], c[1], r[0], r[1])};
    case 3:
      return {firstOrder(r[0], c[0]), sallenKey(c[1], c[2], r[2], r[3])};
    default:
      return {};
  }
}

}  // namespace kelvanor
