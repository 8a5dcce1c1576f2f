#include "analysis/polynomial.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>

namespace kelvanor {

double Polynomial::Evaluate(double x) const {
  double value = coefficients[degree];
  for (int i = degree - 1; i >= 0; --i) value = value * x + coefficients[i];
  return value;
}

std::pair<double, double> Polynomial::EvaluateWithSlope(double x) const {
  double value = coefficients[degree];
  double slope = 0;
  for (int i = degree - 1; i >= 0; --i) {
    slope = slope * x + value;
    value = value * x + coefficients[i];
  }
  return {value, slope};
}

Polynomial Polynomial::Derivative() const {
  Polynomial derivative;
  derivative.degree = std::max(degree - 1, 0);
  for (int i = 1; i <= degree; ++i) {
    derivative.coefficients[i - 1] = i * coefficients[i];
  }
  return derivative;
}

void Polynomial::Trim() {
  while (degree > 0 && coefficients[degree] == 0) --degree;
}

Polynomial MakePolynomial(std::initializer_list<double> coefficients) {
  Polynomial p;
  std::copy(coefficients.begin(), coefficients.end(), p.coefficients.begin());
  p.degree = static_cast<int>(coefficients.size()) - 1;
  return p;
}

Polynomial operator*(const Polynomial& a, const Polynomial& b) {
  Polynomial product;
  product.degree = a.degree + b.degree;
  for (int i = 0; i <= a.degree; ++i) {
    for (int j = 0; j <= b.degree; ++j) {
      product.coefficients[i + j] += a[i] * b[j];
    }
  }
  return product;
}

Polynomial operator+(const Polynomial& a, const Polynomial& b) {
  Polynomial sum;
  sum.degree = std::max(a.degree, b.degree);
  for (int i = 0; i <= sum.degree; ++i) {
    sum.coefficients[i] =
        (i <= a.degree ? a[i] : 0) + (i <= b.degree ? b[i] : 0);
  }
  return sum;
}

Polynomial SquaredMagnitudeOnImaginaryAxis(const Polynomial& p) {
  // p(jw) = E(w^2) + j w O(w^2): the powers of j alternate the signs.
  Polynomial even, odd;
  even.degree = p.degree / 2;
  odd.degree = std::max((p.degree - 1) / 2, 0);
  for (int k = 0; k <= p.degree; ++k) {
    const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
    if (k % 2 == 0) {
      even.coefficients[k / 2] = sign * p[k];
    } else {
      odd.coefficients[k / 2] = sign * p[k];
    }
  }
  const Polynomial x = MakePolynomial({0, 1});
  return even * even + x * odd * odd;
}

namespace {

constexpr double kRelativeTolerance = 4 * DBL_EPSILON;

bool OppositeSigns(double a, double b) {
  return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Halfway on a log scale while the ends are far apart on one side of zero,
// so that a bracket many decades wide shrinks fast.
double Middle(double lo, double hi) {
  if (lo > 0 && hi > 4 * lo) return std::sqrt(lo) * std::sqrt(hi);
  if (hi < 0 && lo < 4 * hi) return -(std::sqrt(-lo) * std::sqrt(-hi));
  return 0.5 * (lo + hi);
}

// The root of p in (lo, hi), where p is monotonic and changes sign. Newton
// steps while they stay inside the bracket and halve it at least as fast
// as a bisection would; bisection otherwise.
double RootInBracket(const Polynomial& p, double lo, double hi, double pLo) {
  double x = Middle(lo, hi);
  double step = hi - lo;
  double stepBefore = step;
  auto [value, slope] = p.EvaluateWithSlope(x);
  for (int i = 0; i < 400 && value != 0; ++i) {
    if (OppositeSigns(value, pLo)) {
      hi = x;
    } else {
      lo = x;
    }
    // A Newton step below the tolerance is the root: rounded, it may land
    // on the bracket's end that x just became, and a bisection from there
    // would walk all the way back. Far out, where the slope overflows, a
    // step is no measure of anything.
    if (std::isfinite(value) && std::isfinite(slope) && slope != 0 &&
        std::fabs(value / slope) <= kRelativeTolerance * std::fabs(x)) {
      break;
    }
    const double newton = x - value / slope;
    const bool newtonInside = slope != 0 && newton > lo && newton < hi;
    const bool newtonFast =
        std::fabs(2 * value) <= std::fabs(stepBefore * slope);
    stepBefore = step;
    const double next = newtonInside && newtonFast ? newton : Middle(lo, hi);
    step = next - x;
    x = next;
    if (std::fabs(step) <= kRelativeTolerance * std::fabs(x) ||
        hi - lo <=
            kRelativeTolerance * std::max(std::fabs(lo), std::fabs(hi))) {
      break;
    }
    std::tie(value, slope) = p.EvaluateWithSlope(x);
  }
  return x;
}

}  // namespace

int RealRootsBetween(const Polynomial& polynomial, double lower, double upper,
                     std::span<double, Polynomial::kMaxDegree> roots) {
  Polynomial p = polynomial;
  p.Trim();
  if (p.degree == 0) return 0;
  if (p.degree == 1) {
    const double root = -p[0] / p[1];
    if (!(root > lower && root < upper)) return 0;
    roots[0] = root;
    return 1;
  }
  // Between turning points the polynomial is monotonic: one root at most.
  std::array<double, Polynomial::kMaxDegree> turns{};
  const int turnCount = RealRootsBetween(p.Derivative(), lower, upper, turns);
  int count = 0;
  double from = lower;
  double valueFrom = p.Evaluate(lower);
  for (int i = 0; i <= turnCount; ++i) {
    const double to = i < turnCount ? turns[i] : upper;
    const double valueTo = p.Evaluate(to);
    if (OppositeSigns(valueFrom, valueTo)) {
      roots[count++] = RootInBracket(p, from, to, valueFrom);
    }
    from = to;
    valueFrom = valueTo;
  }
  return count;
}

namespace {

// Coefficients with, beside each, the sum of the sizes of the terms it was
// added up from: a coefficient lies within a few times the degree's units
// in the last place of that sum of its exact value.
struct BoundedCoefficients {
  std::array<double, Polynomial::kMaxDegree + 1> value{};
  std::array<double, Polynomial::kMaxDegree + 1> size{};
  int degree = 0;
  // The rounding error as a share of the size, one share for each shift.
  double slack = 0;
};

// A few units in the last place for each step of a degree-n Horner pass.
double HornerSlack(int degree) { return 4 * (degree + 1) * DBL_EPSILON; }

BoundedCoefficients Bounded(const Polynomial& p) {
  BoundedCoefficients c;
  c.degree = p.degree;
  for (int i = 0; i <= p.degree; ++i) {
    c.value[i] = p[i];
    c.size[i] = std::fabs(p[i]);
  }
  return c;
}

// p(x) to p(x + shift), by repeated synthetic division.
void ShiftBy(BoundedCoefficients& c, double shift) {
  const double magnitude = std::fabs(shift);
  for (int k = 0; k < c.degree; ++k) {
    for (int j = c.degree - 1; j >= k; --j) {
      c.value[j] += shift * c.value[j + 1];
      c.size[j] += magnitude * c.size[j + 1];
    }
  }
  c.slack += HornerSlack(c.degree);
}

// The sign changes of the coefficients; nothing where one of them has no
// certain sign.
std::optional<int> CertainSignChanges(const BoundedCoefficients& c) {
  int changes = 0;
  for (int k = c.degree; k >= 0; --k) {
    if (!(std::fabs(c.value[k]) > c.slack * c.size[k])) return std::nullopt;
    if (k < c.degree && OppositeSigns(c.value[k], c.value[k + 1])) ++changes;
  }
  return changes;
}

// Descartes' rule on (x, infinity): the sign changes of p(x + t) bound its
// roots above x, 0 for none.
std::optional<int> SignChangesAbove(const Polynomial& p, double x) {
  BoundedCoefficients c = Bounded(p);
  ShiftBy(c, x);
  return CertainSignChanges(c);
}

// Descartes' rule on (a, b), through (1 + t)^n p((a + b t) / (1 + t)),
// whose positive roots are p's in (a, b): a bound on their number of the
// same parity, exact for 0 and 1 once the interval is small beside the
// distance of p's other roots from it.
std::optional<int> SignChangesBetween(const Polynomial& p, double a, double b) {
  BoundedCoefficients c = Bounded(p);
  ShiftBy(c, a);
  double power = 1;
  for (int k = 0; k <= c.degree; ++k) {
    c.value[k] *= power;
    c.size[k] *= power;
    power *= b - a;
  }
  std::reverse(c.value.begin(), c.value.begin() + c.degree + 1);
  std::reverse(c.size.begin(), c.size.begin() + c.degree + 1);
  ShiftBy(c, 1);
  return CertainSignChanges(c);
}

// Near the middle of (a, b), but not on a root, where no count could be
// certain: the middle, or a point an eighth of the width beside it.
double SplitPoint(const Polynomial& p, double a, double b) {
  const double middle = 0.5 * (a + b);
  double value = p[p.degree];
  double size = std::fabs(value);
  for (int i = p.degree - 1; i >= 0; --i) {
    value = value * middle + p[i];
    size = size * std::fabs(middle) + std::fabs(p[i]);
  }
  if (std::fabs(value) > HornerSlack(p.degree) * size) return middle;
  return middle + (b - a) / 8;
}

struct SearchBetween {
  bool certain = true;
  std::optional<double> root;
};

// The largest root in (lower, upper), the halves on the right searched
// first, so that the first interval holding exactly one root holds the
// largest.
SearchBetween LargestRootBetween(const Polynomial& p, double lower,
                                 double upper) {
  // Each interval visited adds at most one to those pending.
  constexpr int kMaxIntervals = 200;
  std::array<std::pair<double, double>, kMaxIntervals + 1> pending;
  int pendingCount = 0;
  pending[pendingCount++] = {lower, upper};
  for (int visited = 0; pendingCount > 0; ++visited) {
    if (visited == kMaxIntervals) return {false, std::nullopt};
    const auto [a, b] = pending[--pendingCount];
    const std::optional<int> changes = SignChangesBetween(p, a, b);
    if (!changes) return {false, std::nullopt};
    if (*changes == 1) return {true, RootInBracket(p, a, b, p.Evaluate(a))};
    if (*changes > 1) {
      const double middle = SplitPoint(p, a, b);
      pending[pendingCount++] = {a, middle};
      pending[pendingCount++] = {middle, b};
    }
  }
  return {};
}

}  // namespace

std::optional<double> LargestRootNear(const Polynomial& polynomial,
                                      double guess) {
  Polynomial p = polynomial;
  p.Trim();
  if (p.degree < 1 || !(guess > 0) || !std::isfinite(guess)) {
    return std::nullopt;
  }
  constexpr int kDoublings = 8;
  double width = guess / 8;
  double upper = guess + width;
  for (int i = 0; SignChangesAbove(p, upper) != 0; ++i) {
    if (i == kDoublings) return std::nullopt;
    width *= 2;
    upper = guess + width;
  }
  double lower = guess - guess / 8;
  for (int i = 0; i <= kDoublings; ++i) {
    const SearchBetween search = LargestRootBetween(p, lower, upper);
    if (search.root || !search.certain) return search.root;
    upper = lower;
    lower /= 2;
  }
  return std::nullopt;
}

std::optional<double> SmallestPositiveRootNear(const Polynomial& polynomial,
                                               double guess) {
  Polynomial p = polynomial;
  p.Trim();
  Polynomial reverse;
  reverse.degree = p.degree;
  for (int i = 0; i <= p.degree; ++i) {
    reverse.coefficients[i] = p[p.degree - i];
  }
  const std::optional<double> root = LargestRootNear(reverse, 1 / guess);
  if (!root) return std::nullopt;
  return 1 / *root;
}

RootBounds PositiveRootBounds(const Polynomial& polynomial) {
  Polynomial p = polynomial;
  p.Trim();
  double largestBelowTop = 0;
  double largestAboveConstant = 0;
  for (int i = 0; i <= p.degree; ++i) {
    if (i < p.degree)
      largestBelowTop = std::max(largestBelowTop, std::fabs(p[i]));
    if (i > 0)
      largestAboveConstant = std::max(largestAboveConstant, std::fabs(p[i]));
  }
  // Cauchy's bounds for the roots of p and of its reverse, with room.
  const double lower =
      0.5 * std::fabs(p[0]) / (std::fabs(p[0]) + largestAboveConstant);
  const double upper =
      std::min(2 * (1 + largestBelowTop / std::fabs(p[p.degree])), DBL_MAX / 4);
  return {lower, upper};
}

int PositiveRealRoots(const Polynomial& p,
                      std::span<double, Polynomial::kMaxDegree> roots) {
  const RootBounds bounds = PositiveRootBounds(p);
  return RealRootsBetween(p, bounds.lower, bounds.upper, roots);
}

namespace {

int QuadraticRoots(double c0, double c1, double c2,
                   std::span<std::complex<double>, 3> roots, int at) {
  const double discriminant = c1 * c1 - 4 * c2 * c0;
  if (discriminant >= 0) {
    // The sum that cannot cancel first, then the other root from it.
    const double q = -0.5 * (c1 + std::copysign(std::sqrt(discriminant), c1));
    roots[at] = q / c2;
    roots[at + 1] = q != 0 ? c0 / q : 0.0;
  } else {
    const double re = -c1 / (2 * c2);
    const double im = std::sqrt(-discriminant) / (2 * c2);
    roots[at] = {re, im};
    roots[at + 1] = {re, -im};
  }
  return at + 2;
}

}  // namespace

int ComplexRoots(const Polynomial& p,
                 std::span<std::complex<double>, 3> roots) {
  switch (p.degree) {
    case 1:
      roots[0] = -p[0] / p[1];
      return 1;
    case 2:
      return QuadraticRoots(p[0], p[1], p[2], roots, 0);
    case 3: {
      // A cubic has a real root within Cauchy's bound; divide it out.
      double largest = 0;
      for (int i = 0; i < 3; ++i) largest = std::max(largest, std::fabs(p[i]));
      const double bound = 2 * (1 + largest / std::fabs(p[3]));
      std::array<double, Polynomial::kMaxDegree> real{};
      const int found = RealRootsBetween(p, -bound, bound, real);
      const double r = found > 0 ? real[0] : 0.0;
      const double q2 = p[3];
      const double q1 = p[2] + r * q2;
      const double q0 = p[1] + r * q1;
      roots[0] = r;
      return QuadraticRoots(q0, q1, q2, roots, 1);
    }
    default:
      return 0;
  }
}

}  // namespace kelvanor
