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

// C in series, R to ground beside the op-amp's input capacitance Ci, then
// the follower:
//   H = g0 pT / ((1 + pTi)(1 + p/W)),  T = R C wref,  Ti = R (C + Ci) wref.
Stage FirstOrderStage(double r, double c, double ci, double wref,
                      const Follower& f) {
  const double t = r * c * wref;
  const double loaded = r * (c + ci) * wref;
  Stage stage{
      f.gain * t, 1,
      MakePolynomial({1, loaded + f.inversePole, loaded * f.inversePole})};
  stage.denominator.Trim();  // first order with an ideal op-amp
  return stage;
}

// Node equations of the unity-gain Sallen-Key high-pass, A between the
// capacitors, B at the non-inverting input with the op-amp's input
// capacitance Ci, Vout = G VB:
//   (VA - VB) s Cb = VB (1 / Rg + s Ci)
//   (Vin - VA) s Ca = (VA - VB) s Cb + (VA - Vout) / Rf
// give VB / Vin = s^2 a / (s^2 ai + s (Ca Rf + Cb Rg + Cb Rf + Ci Rg
// - G Cb Rg) + 1), a = Ca Cb Rf Rg, ai = a + Ci (Ca + Cb) Rf Rg. With
// G = g0 / (1 + s/wc) the (1 + s/wc) cancels against the follower's and
// leaves a cubic.
Stage SallenKeyStage(double ca, double cb, double rf, double rg, double ci,
                     double wref, const Follower& f) {
  const double a = ca * cb * rf * rg * wref * wref;
  const double loadedA = a + ci * (ca + cb) * rf * rg * wref * wref;
  // The ideal follower's term.
  const double b = rf * (ca + cb) * wref + ci * rg * wref;
  const double loading = cb * rg * wref;  // what the shortfall of g0 adds
  const double w = f.inversePole;
  const double full = b + loading;
  Stage stage{f.gain * a, 2,
              MakePolynomial({1, b + f.gainShortfall * loading + w,
                              loadedA + full * w, loadedA * w})};
  stage.denominator.Trim();  // second order with an ideal op-amp
  return stage;
}

// R in series, C to ground, then the follower:
//   H = g0 / ((1 + pT)(1 + p/W)),  T = R C wref.
// The op-amp's input capacitance lies in parallel with C.
Stage FirstOrderLowPassStage(double r, double c, double wref,
                             const Follower& f) {
  const double t = r * c * wref;
  Stage stage{f.gain, 0,
              MakePolynomial({1, t + f.inversePole, t * f.inversePole})};
  stage.denominator.Trim();
  return stage;
}

// Node equations of the unity-gain Sallen-Key low-pass, A between the
// resistors, B at the non-inverting input, Vout = G VB:
//   (VA - VB) / Rb = VB s Cg
//   (Vin - VA) / Ra = (VA - VB) / Rb + (VA - Vout) s Cf
// give VB / Vin = 1 / (s^2 a + s (Cg Ra + Cg Rb + Cf Ra - G Cf Ra) + 1),
// a = Ra Rb Cf Cg; with G = g0 / (1 + s/wc) as for the high-pass. The
// op-amp's input capacitance lies in parallel with Cg.
Stage SallenKeyLowPassStage(double ra, double rb, double cf, double cg,
                            double wref, const Follower& f) {
  const double a = ra * rb * cf * cg * wref * wref;
  const double b = cg * (ra + rb) * wref;  // the ideal follower's term
  const double loading = cf * ra * wref;   // what the shortfall of g0 adds
  const double w = f.inversePole;
  const double full = b + loading;
  Stage stage{f.gain, 0,
              MakePolynomial(
                  {1, b + f.gainShortfall * loading + w, a + full * w, a * w})};
  stage.denominator.Trim();
  return stage;
}

Stage SectionStage(const SectionParts& section, double ci, double wref,
                   const Follower& f) {
  const auto& r = section.resistorsOhms;
  const auto& c = section.capacitorsFarads;
  switch (section.kind) {
    case SectionKind::kFirstOrderHighPass:
      return FirstOrderStage(r[0], c[0], ci, wref, f);
    case SectionKind::kSallenKeyHighPass:
      return SallenKeyStage(c[0], c[1], r[0], r[1], ci, wref, f);
    case SectionKind::kFirstOrderLowPass:
      return FirstOrderLowPassStage(r[0], c[0] + ci, wref, f);
    case SectionKind::kSallenKeyLowPass:
      return SallenKeyLowPassStage(r[0], r[1], c[0], c[1] + ci, wref, f);
  }
  return {};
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

std::optional<TransferFunction> CascadeTransferFunction(
    const CascadeParts& parts, const std::optional<SinglePoleOpAmp>& opAmp) {
  if (parts.empty()) return std::nullopt;
  TransferFunction transfer;
  transfer.referenceRadPerS =
      1 / (parts[0].resistorsOhms[0] * parts[0].capacitorsFarads[0]);
  const double wref = transfer.referenceRadPerS;
  if (!(wref > 0) || !std::isfinite(wref)) return std::nullopt;
  const Follower follower = NormalisedFollower(opAmp, wref);
  const double ci = InputCapacitanceFarads(opAmp);
  transfer.stages.reserve(parts.size());
  for (const SectionParts& section : parts) {
    transfer.stages.push_back(SectionStage(section, ci, wref, follower));
    if (!Usable(transfer.stages.back())) return std::nullopt;
  }
  return transfer;
}

std::optional<TransferFunction> CircuitTransferFunction(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp) {
  return CascadeTransferFunction(CascadeOf(parts), opAmp);
}

WholeFraction Whole(const TransferFunction& transfer) {
  WholeFraction whole;
  whole.denominator = MakePolynomial({1});
  for (const Stage& stage : transfer.stages) {
    whole.numeratorGain *= stage.numeratorGain;
    whole.numeratorPower += stage.numeratorPower;
    whole.denominator = whole.denominator * stage.denominator;
  }
  return whole;
}

namespace {

// P(x) = |D(jW)|^2 - r g^2 x^n, x = W^2, whose roots are the crossings of
// |H|^2 = 1 / r; P > 0 below the level. A P(0) of exactly 0 (a low-pass at
// the level of its own gain at DC) is a root at DC, no edge: the powers of
// x it holds are divided out, and the sign of what is left near 0 says
// where the gain starts.
Polynomial LevelPolynomial(const WholeFraction& whole, double powerRatio) {
  Polynomial p = SquaredMagnitudeOnImaginaryAxis(whole.denominator);
  p.coefficients[whole.numeratorPower] -=
      powerRatio * whole.numeratorGain * whole.numeratorGain;
  p.Trim();
  int zeros = 0;
  while (zeros < p.degree && p[zeros] == 0) ++zeros;
  if (zeros > 0) {
    for (int i = zeros; i <= p.degree; ++i) {
      p.coefficients[i - zeros] = p.coefficients[i];
    }
    p.degree -= zeros;
  }
  return p;
}

// The edges of the level polynomial `p` over every decade, in hertz.
PassbandEdges EdgesOfLevel(const Polynomial& p, double hertzPerUnit) {
  PassbandEdges edges;
  if (p.degree == 0) return edges;
  std::array<double, Polynomial::kMaxDegree> roots{};
  const int count = PositiveRealRoots(p, roots);
  if (count == 0) return edges;
  if (p[0] > 0) edges.lowerHz = std::sqrt(roots[0]) * hertzPerUnit;
  if (p[p.degree] > 0) {
    edges.upperHz = std::sqrt(roots[count - 1]) * hertzPerUnit;
  }
  return edges;
}

}  // namespace

PassbandEdges EdgesAtPowerRatio(const TransferFunction& transfer,
                                double powerRatio) {
  return EdgesOfLevel(LevelPolynomial(Whole(transfer), powerRatio),
                      transfer.referenceRadPerS / kTwoPi);
}

std::optional<double> EdgeAtPowerRatioNear(const TransferFunction& transfer,
                                           double powerRatio, bool highPass,
                                           double nearHz) {
  const Polynomial p = LevelPolynomial(Whole(transfer), powerRatio);
  if (p.degree == 0 || !((highPass ? p[0] : p[p.degree]) > 0)) {
    return std::nullopt;
  }
  const double hertzPerUnit = transfer.referenceRadPerS / kTwoPi;
  const double near = nearHz / hertzPerUnit;
  const std::optional<double> root =
      highPass ? SmallestPositiveRootNear(p, near * near)
               : LargestRootNear(p, near * near);
  if (root) return std::sqrt(*root) * hertzPerUnit;
  const PassbandEdges edges = EdgesOfLevel(p, hertzPerUnit);
  return highPass ? edges.lowerHz : edges.upperHz;
}

PassbandEdges MinusThreeDbEdges(const TransferFunction& transfer) {
  return EdgesAtPowerRatio(transfer, kMinusThreeDbPowerRatio);
}

}  // namespace kelvanor
