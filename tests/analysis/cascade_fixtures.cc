/*
 * Turns a corner frequency and Q into part values, then chains such sections into cascades and
 * into a named set of designs for tests to loop over. One free part is fixed per section (10 kohm
 * or 10 nF) and the others follow from it.
 */
#include "cascade_fixtures.h"

#include <numbers>

namespace kelvanor::testing {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

SectionParts FirstOrderSection(bool highPass, double f0Hz) {
  if (highPass) {
    const double r = 10e3;
    return {SectionKind::kFirstOrderHighPass,
            {r, 0},
            {1 / (kTwoPi * f0Hz * r), 0},
            r};
  }
  const double c = 10e-9;
  const double r = 1 / (kTwoPi * f0Hz * c);
  return {SectionKind::kFirstOrderLowPass, {r, 0}, {c, 0}, r};
}

SectionParts SallenKeySection(bool highPass, double f0Hz, double q) {
  if (highPass) {
    const double c = 10e-9;
    // f0 = 1 / (2 pi C sqrt(Rf Rg)), and Rg = 4 Q^2 Rf makes the root 2 Q Rf. At Q = 1, Rg is 4 Rf
    // and the root 2 Rf.
    const double rf = 1 / (kTwoPi * f0Hz * c * 2 * q);
    const double rg = 4 * q * q * rf;
    return {SectionKind::kSallenKeyHighPass, {rf, rg}, {c, c}, rg};
  }
  const double r = 10e3;
  const double cg = 1 / (kTwoPi * f0Hz * r * 2 * q);
  return {SectionKind::kSallenKeyLowPass, {r, r}, {4 * q * q * cg, cg}, 2 * r};
}

CascadeParts CascadeOf(bool highPass, double f0Hz, bool firstOrder,
                       const std::vector<double>& qs) {
  CascadeParts cascade;
  if (firstOrder) cascade.push_back(FirstOrderSection(highPass, f0Hz));
  for (double q : qs) cascade.push_back(SallenKeySection(highPass, f0Hz, q));
  return cascade;
}

std::vector<NamedCascade> CascadesOfEveryOrderAndKind() {
  // Butterworth's Q for orders 2 to 10, a Chebyshev-like high Q for some.
  const std::vector<std::vector<double>> qsByPairs = {
      {},
      {0.7071},
      {0.5412, 1.3066},
      {0.5176, 0.7071, 1.9319},
      {0.5098, 0.6013, 0.9, 8},
      {0.5062, 0.5612, 0.7071, 1.1013, 3.1962},
  };
  std::vector<NamedCascade> cascades;
  const double cutoffs[] = {100, 1e3, 20e3};
  int k = 0;
  for (int order = 1; order <= 10; ++order) {
    for (bool highPass : {true, false}) {
      // Two kinds against three cutoffs: any three successive orders give each kind all three
      // cutoffs.
      const double f0 = cutoffs[k++ % 3];
      // Order 5 takes row 2, {0.5412, 1.3066}, and being odd adds a first-order section.
      cascades.push_back(
          {std::string(highPass ? "highpass" : "lowpass") + "-order" +
               std::to_string(order) + "-" + std::to_string(int(f0)) + "Hz",
           CascadeOf(highPass, f0, order % 2 == 1, qsByPairs[order / 2])});
    }
  }
  return cascades;
}

}  // namespace kelvanor::testing
