#include "analysis/transfer_function.h"

#include <cmath>
#include <numbers>

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The follower of a single-pole op-amp in normalised terms: its pass gain
// g0 = A0 / (1 + A0), 1 - g0 = 1 / (1 + A0) held apart so that nothing
// cancels, and its pole wc / wref.
struct Follower {
  double gain = 1;
  double gainShortfall = 0;
  double inversePole = 0;
};

Follower NormalisedFollower(const std::optional<SinglePoleOpAmp>& opAmp,
                            double referenceRadPerS) {
  if (!opAmp) return {};
  const double a0 = opAmp->openLoopGain;
  const double poleRadPerS = kTwoPi * opAmp->gainBandwidthHz / a0 * (1 + a0);
  return {a0 / (1 + a0), 1 / (1 + a0), referenceRadPerS / poleRadPerS};
}

// C in series, R to ground, then the follower:
//   H = g0 pT / ((1 + pT)(1 + p/W)),  T = R C wref.
Stage FirstOrderStage(double r, double c, double wref, const Follower& f) {
  const double t = r * c * wref;
  Stage stage{f.gain * t, 1,
              MakePolynomial({1, t + f.inversePole, t * f.inversePole})};
  stage.denominator.Trim();  // first order with an ideal op-amp
  return stage;
}

// Node equations of the unity-gain Sallen-Key high-pass, A between the
// capacitors, B at the non-inverting input, Vout = G VB:
//   (VA - VB) s Cb = VB / Rg
//   (Vin - VA) s Ca = (VA - VB) s Cb + (VA - Vout) / Rf
// give VB / Vin = s^2 a / (s^2 a + s (Ca Rf + Cb Rg + Cb Rf - G Cb Rg) + 1),
// a = Ca Cb Rf Rg. With G = g0 / (1 + s/wc) the (1 + s/wc) cancels against
// the follower's and leaves a cubic.
Stage SallenKeyStage(double ca, double cb, double rf, double rg, double wref,
                     const Follower& f) {
  const double a = ca * cb * rf * rg * wref * wref;
  const double b = rf * (ca + cb) * wref;  // the ideal follower's term
  const double loading = cb * rg * wref;   // what the shortfall of g0 adds
  const double w = f.inversePole;
  const double full = b + loading;  // Ca Rf + Cb Rg + Cb Rf
  Stage stage{f.gain * a, 2,
              MakePolynomial(
                  {1, b + f.gainShortfall * loading + w, a + full * w, a * w})};
  stage.denominator.Trim();  // second order with an ideal op-amp
  return stage;
}

bool Usable(const Stage& stage) {
  if (!(stage.numeratorGain > 0) || !std::isfinite(stage.numeratorGain)) {
    return false;
  }
  for (int i = 0; i <= stage.denominator.degree; ++i) {
    const double c = stage.denominator[i];
    if (!(c >= 0) || !std::isfinite(c)) return false;
  }
  return stage.denominator[stage.denominator.degree] > 0;
}

}  // namespace

std::optional<TransferFunction> CircuitTransferFunction(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp) {
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  TransferFunction transfer;
  transfer.referenceRadPerS = 1 / (r[0] * c[0]);
  const double wref = transfer.referenceRadPerS;
  if (!(wref > 0) || !std::isfinite(wref)) return std::nullopt;
  Follower follower = NormalisedFollower(opAmp, wref);
  switch (parts.order) {
    case 1:
      transfer.stages[0] = FirstOrderStage(r[0], c[0], wref, follower);
      transfer.stageCount = 1;
      break;
    case 2:
      transfer.stages[0] =
          SallenKeyStage(c[0], c[1], r[0], r[1], wref, follower);
      transfer.stageCount = 1;
      break;
    case 3:
      transfer.stages[0] = FirstOrderStage(r[0], c[0], wref, follower);
      transfer.stages[1] =
          SallenKeyStage(c[1], c[2], r[2], r[3], wref, follower);
      transfer.stageCount = 2;
      break;
    default:
      return std::nullopt;
  }
  for (int i = 0; i < transfer.stageCount; ++i) {
    if (!Usable(transfer.stages[i])) return std::nullopt;
  }
  return transfer;
}

WholeFraction Whole(const TransferFunction& transfer) {
  WholeFraction whole;
  whole.denominator = MakePolynomial({1});
  for (int i = 0; i < transfer.stageCount; ++i) {
    const Stage& stage = transfer.stages[i];
    whole.numeratorGain *= stage.numeratorGain;
    whole.numeratorPower += stage.numeratorPower;
    whole.denominator = whole.denominator * stage.denominator;
  }
  return whole;
}

PassbandEdges MinusThreeDbEdges(const TransferFunction& transfer) {
  // |H|^2 = 1/2 where P(x) = |D(jW)|^2 - 2 g^2 x^n = 0, x = W^2; P > 0
  // below -3 dB. P(0) = 1, so the first root is a crossing upwards.
  const WholeFraction whole = Whole(transfer);
  Polynomial p = SquaredMagnitudeOnImaginaryAxis(whole.denominator);
  p.coefficients[whole.numeratorPower] -=
      2 * whole.numeratorGain * whole.numeratorGain;
  p.Trim();
  std::array<double, Polynomial::kMaxDegree> roots{};
  const int count = PositiveRealRoots(p, roots);
  PassbandEdges edges;
  if (count == 0) return edges;
  const double hertzPerUnit = transfer.referenceRadPerS / kTwoPi;
  edges.lowerHz = std::sqrt(roots[0]) * hertzPerUnit;
  if (p[p.degree] > 0) {
    edges.upperHz = std::sqrt(roots[count - 1]) * hertzPerUnit;
  }
  return edges;
}

}  // namespace kelvanor
