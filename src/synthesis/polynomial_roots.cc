/*
 * Finds all the roots together in long double and narrows them to double only at the end. Starts
 * spread on a circle are moved in sweeps, each root by a Newton step corrected for the others,
 * until the steps are negligible or the sweeps run out. Plain Newton steps then refine each root
 * by itself.
 */
#include "synthesis/polynomial_roots.h"

#include <cmath>
#include <numbers>

namespace kelvanor {

namespace {

using Complex = std::complex<long double>;

struct ValueAndSlope {
  Complex value;
  Complex slope;
};

// Horner's scheme, carrying the derivative along. The slope is updated first because it needs the
// value of the step before: for 2 + 3x + x^2 at x = 1 the value runs 1, 4, 6 and the slope 0, 1,
// 5.
ValueAndSlope Evaluate(std::span<const double> coefficients, Complex x) {
  Complex value = 0;
  Complex slope = 0;
  for (std::size_t i = coefficients.size(); i-- > 0;) {
    slope = slope * x + value;
    value = value * x + static_cast<long double>(coefficients[i]);
  }
  return {value, slope};
}

// The roots' sizes lie within Cauchy's bound; starting on a circle of the
// geometric mean size, off any axis of symmetry, keeps the iteration away
// from the stalls of a real polynomial's mirror-image starts.
std::vector<Complex> StartingPoints(std::span<const double> coefficients) {
  const std::size_t degree = coefficients.size() - 1;
  const long double radius =
      std::pow(std::fabs(static_cast<long double>(coefficients[0]) /
                         static_cast<long double>(coefficients[degree])),
               1.0L / static_cast<long double>(degree));
  std::vector<Complex> roots(degree);
  for (std::size_t k = 0; k < degree; ++k) {
    const long double angle =
        2 * std::numbers::pi_v<long double> * (k + 0.25L) / degree + 0.4L;
    // A zero constant term gives radius 0; starts that all coincide would make the sweep divide by
    // zero, so the unit circle is used.
    roots[k] = std::polar(radius == 0 ? 1.0L : radius, angle);
  }
  return roots;
}

}  // namespace

std::vector<std::complex<double>> PolynomialRoots(
    std::span<const double> coefficients) {
  std::vector<Complex> roots = StartingPoints(coefficients);
  constexpr int kMaxSweeps = 500;
  for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
    long double largestStep = 0;
    for (std::size_t k = 0; k < roots.size(); ++k) {
      const auto [value, slope] = Evaluate(coefficients, roots[k]);
      if (value == Complex(0)) continue;
      const Complex newton = value / slope;
      Complex repulsion = 0;
      for (std::size_t j = 0; j < roots.size(); ++j) {
        if (j != k) repulsion += 1.0L / (roots[k] - roots[j]);
      }
      // The repulsion keeps two estimates from settling on the same simple root. The root moves in
      // place, so later roots of this sweep already see its new position.
      const Complex step = newton / (1.0L - newton * repulsion);
      roots[k] -= step;
      largestStep = std::max(largestStep, std::abs(step) / std::abs(roots[k]));
    }
    if (largestStep < 1e-18L) break;
  }
  std::vector<std::complex<double>> result;
  for (Complex root : roots) {
    for (int i = 0; i < 3; ++i) {
      const auto [value, slope] = Evaluate(coefficients, root);
      // A zero slope, as at a multiple root, leaves no Newton step to take.
      if (slope == Complex(0)) break;
      root -= value / slope;
    }
    result.emplace_back(static_cast<double>(root.real()),
                        static_cast<double>(root.imag()));
  }
  return result;
}

}  // namespace kelvanor
