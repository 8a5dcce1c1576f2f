#include "brute_force.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>

namespace kelvanor::testing {
namespace {

using Complex = std::complex<double>;

// x of a x = b for a 2 x 2 system, by Cramer's rule: the second unknown.
Complex SecondUnknown(Complex a11, Complex a12, Complex a21, Complex a22,
                      Complex b1, Complex b2) {
  return (a11 * b2 - a21 * b1) / (a11 * a22 - a12 * a21);
}

bool InWindow(double value, double min, double max) {
  return value >= min * (1 - 1e-9) && value <= max * (1 + 1e-9);
}

// The largest series value below `ideal` and the smallest at or above it,
// within the window, by a scan of the whole series.
std::vector<double> Neighbours(const std::vector<double>& series, double ideal,
                               double min, double max) {
  std::vector<double> found;
  double below = -1, above = -1;
  for (double value : series) {
    if (value < ideal) below = value;
    if (value >= ideal && above < 0) above = value;
  }
  for (double value : {below, above}) {
    if (value > 0 && InWindow(value, min, max)) found.push_back(value);
  }
  return found;
}

}  // namespace

// Node a between the two series parts, node b the follower's input, whose
// output repeats it; one volt in.
Complex NodalGain(const SectionParts& parts, double frequencyHz) {
  const Complex s(0, 2 * std::numbers::pi * frequencyHz);
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass:
      return r[0] / (r[0] + 1.0 / (s * c[0]));
    case SectionKind::kFirstOrderLowPass:
      return (1.0 / (s * c[0])) / (r[0] + 1.0 / (s * c[0]));
    case SectionKind::kSallenKeyHighPass: {
      // a: (1 - va) s Ca + (vb - va) s Cb + (vb - va) / Rf = 0
      // b: (va - vb) s Cb - vb / Rg = 0
      const Complex ya = s * c[0], yb = s * c[1];
      const double gf = 1 / r[0], gg = 1 / r[1];
      return SecondUnknown(-(ya + yb + gf), yb + gf, yb, -(yb + gg), -ya, 0.0);
    }
    case SectionKind::kSallenKeyLowPass: {
      // a: (1 - va) / Ra + (vb - va) / Rb + (vb - va) s Cf = 0
      // b: (va - vb) / Rb - vb s Cg = 0
      const double ga = 1 / r[0], gb = 1 / r[1];
      const Complex yf = s * c[0], yg = s * c[1];
      return SecondUnknown(-(ga + gb + yf), gb + yf, gb, -(gb + yg), -ga, 0.0);
    }
  }
  return 0;
}

double WorstDeviationDb(const SectionTarget& target,
                        const SectionParts& parts) {
  // The ideal section from the normalised second-order or first-order
  // polynomial in p = s / w0.
  double worst = 0;
  for (double ratio : {0.5, 1.0, 2.0}) {
    const Complex p(0, ratio);
    const bool highPass = IsHighPass(target.kind);
    Complex ideal;
    if (IsSecondOrder(target.kind)) {
      ideal = (highPass ? p * p : 1.0) / (p * p + p / *target.q + 1.0);
    } else {
      ideal = (highPass ? p : 1.0) / (p + 1.0);
    }
    const double db =
        20 * std::log10(std::abs(NodalGain(parts, ratio * target.f0Hz))) -
        20 * std::log10(std::abs(ideal));
    worst = std::max(worst, std::fabs(db));
  }
  return worst;
}

std::vector<SectionParts> AllCandidates(const SectionTarget& target,
                                        const std::vector<double>& resistors,
                                        const std::vector<double>& capacitors,
                                        const PartWindows& w) {
  const double w0 = 2 * std::numbers::pi * target.f0Hz;
  const double q = target.q.value_or(0);
  std::vector<SectionParts> all;
  const auto add = [&](double c0, double c1, double idealR0, double idealR1) {
    for (double r0 :
         Neighbours(resistors, idealR0, w.resistorMinOhms, w.resistorMaxOhms)) {
      if (!IsSecondOrder(target.kind)) {
        all.push_back({target.kind, {r0, 0}, {c0, 0}, 0});
        continue;
      }
      for (double r1 : Neighbours(resistors, idealR1, w.resistorMinOhms,
                                  w.resistorMaxOhms)) {
        all.push_back({target.kind, {r0, r1}, {c0, c1}, 0});
      }
    }
  };
  for (double c : capacitors) {
    if (!InWindow(c, w.capacitorMinFarads, w.capacitorMaxFarads)) continue;
    switch (target.kind) {
      case SectionKind::kFirstOrderHighPass:
      case SectionKind::kFirstOrderLowPass:
        add(c, 0, 1 / (w0 * c), 0);
        break;
      case SectionKind::kSallenKeyHighPass:
        add(c, c, 1 / (2 * q * w0 * c), 2 * q / (w0 * c));
        break;
      case SectionKind::kSallenKeyLowPass:
        // Cg = c; every Cf of ratio 4 Q^2 or more, the resistors the roots
        // of R^2 - R / (w0 Q Cg) + 1 / (w0^2 Cf Cg).
        for (double cf : capacitors) {
          if (!InWindow(cf, w.capacitorMinFarads, w.capacitorMaxFarads) ||
              cf < 4 * q * q * c * (1 - 1e-12)) {
            continue;
          }
          const double sum = 1 / (w0 * q * c);
          const double product = 1 / (w0 * w0 * cf * c);
          const double root = std::sqrt(std::max(0.0, sum * sum - 4 * product));
          add(cf, c, (sum + root) / 2, (sum - root) / 2);
        }
        break;
    }
  }
  return all;
}

double NaturalFrequencyHz(const SectionParts& parts) {
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  const double rc = IsSecondOrder(parts.kind)
                        ? std::sqrt(r[0] * r[1] * c[0] * c[1])
                        : r[0] * c[0];
  return 1 / (2 * std::numbers::pi * rc);
}

std::optional<SectionParts> BestCandidate(const SectionTarget& target,
                                          const std::vector<double>& resistors,
                                          const std::vector<double>& capacitors,
                                          const PartWindows& windows) {
  std::optional<SectionParts> best;
  double bestDb = 0, bestError = 0;
  for (const SectionParts& candidate :
       AllCandidates(target, resistors, capacitors, windows)) {
    const double db = WorstDeviationDb(target, candidate);
    const double error =
        std::fabs(NaturalFrequencyHz(candidate) / target.f0Hz - 1);
    const bool tie = std::fabs(db - bestDb) <= 1e-12;
    if (!best || (!tie && db < bestDb) || (tie && error < bestError)) {
      best = candidate;
      bestDb = db;
      bestError = error;
    }
  }
  return best;
}

std::optional<double> HighPassMinusThreeDbHz(
    const std::vector<SectionParts>& sections, double lowHz, double highHz) {
  const auto belowHalfPower = [&](double frequencyHz) {
    Complex gain = 1;
    for (const SectionParts& section : sections) {
      gain *= NodalGain(section, frequencyHz);
    }
    return std::norm(gain) < 0.5;
  };
  if (!belowHalfPower(lowHz) || belowHalfPower(highHz)) return std::nullopt;
  while (highHz / lowHz > 1 + 1e-13) {
    const double middleHz = std::sqrt(lowHz * highHz);
    (belowHalfPower(middleHz) ? lowHz : highHz) = middleHz;
  }
  return std::sqrt(lowHz * highHz);
}

}  // namespace kelvanor::testing
