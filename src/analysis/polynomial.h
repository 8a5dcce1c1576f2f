#pragma once

#include <array>
#include <complex>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

namespace kelvanor {

// A real polynomial of small degree, coefficients from the constant term up.
// The largest the analysis needs: the whole denominator of a cascade of
// five Sallen-Key sections, each with its op-amp's pole, degree 15, and its
// squared magnitude, degree 15 in the square of the frequency.
struct Polynomial {
  static constexpr int kMaxDegree = 16;
  std::array<double, kMaxDegree + 1> coefficients{};
  int degree = 0;

  double operator[](int i) const { return coefficients[i]; }
  double Evaluate(double x) const;
  // The value and the derivative at x.
  std::pair<double, double> EvaluateWithSlope(double x) const;
  Polynomial Derivative() const;
  // Drops leading coefficients that are exactly zero.
  void Trim();
};

Polynomial MakePolynomial(std::initializer_list<double> coefficients);
Polynomial operator*(const Polynomial& a, const Polynomial& b);
Polynomial operator+(const Polynomial& a, const Polynomial& b);

// |p(jw)|^2 as a polynomial in x = w^2.
Polynomial SquaredMagnitudeOnImaginaryAxis(const Polynomial& p);

// The real roots in (lower, upper) of a polynomial whose coefficients are
// finite, ascending, each found to the last bits by a safeguarded Newton
// iteration between the turning points. A root where the polynomial only
// touches zero without changing sign is not reported. At most `degree`
// roots are written to `roots`; returns how many.
int RealRootsBetween(const Polynomial& p, double lower, double upper,
                     std::span<double, Polynomial::kMaxDegree> roots);

// Bounds that hold every positive real root of p (Cauchy's, for p and its
// reverse, with room; p(0) must not be 0).
struct RootBounds {
  double lower = 0;
  double upper = 0;
};
RootBounds PositiveRootBounds(const Polynomial& p);

// The positive real roots of p, as RealRootsBetween over PositiveRootBounds
// (p(0) must not be 0).
int PositiveRealRoots(const Polynomial& p,
                      std::span<double, Polynomial::kMaxDegree> roots);

// The largest real root of p, found from `guess` (a positive number near
// it) as RealRootsBetween would find it: p's Taylor coefficients at a point
// above the guess all share one sign, so that no root lies beyond it, and
// the bracket below it is halved until Budan's count says it holds one root,
// which a safeguarded Newton iteration then finds. A coefficient whose sign
// the rounding could have turned counts as no certainty. Nothing where no
// positive root lies within a few doublings of the guess, where roots there
// cannot be told apart in doubles (a double root), or where p's degree is
// below 1: the caller searches the whole axis then.
std::optional<double> LargestRootNear(const Polynomial& p, double guess);

// The smallest positive root of p as LargestRootNear finds the largest
// (of p's reverse, whose roots are the reciprocals); p(0) must not be 0.
std::optional<double> SmallestPositiveRootNear(const Polynomial& p,
                                               double guess);

// The complex roots of a polynomial of degree 1 to 3 with a nonzero leading
// coefficient; returns how many (its degree).
int ComplexRoots(const Polynomial& p, std::span<std::complex<double>, 3> roots);

}  // namespace kelvanor
