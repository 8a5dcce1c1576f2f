#include "analysis/polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/random.h"

namespace kelvanor {
namespace {

Polynomial FromRoots(const std::vector<double>& roots) {
  Polynomial p = MakePolynomial({1});
  for (double r : roots) p = p * MakePolynomial({-r, 1});
  return p;
}

std::vector<double> Found(int count,
                          const std::array<double, Polynomial::kMaxDegree>& r) {
  std::vector<double> roots(r.begin(), r.begin() + count);
  std::sort(roots.begin(), roots.end());
  return roots;
}

// Roots many decades apart, as the -3 dB edges of a filter at 1 Hz with an
// op-amp at 1 MHz are: each to the last few bits.
TEST(PolynomialTest, PositiveRootsAcrossDecadesToFullPrecision) {
  const std::vector<std::vector<double>> cases = {
      {1},
      {0.5, 2},
      {1, 2, 3},
      {1e-3, 1, 1e12},
      {0.9, 1.1, 4e11, 1e12, 3e12},
      {7.5e-7, 2.5e5},
  };
  for (const auto& roots : cases) {
    std::array<double, Polynomial::kMaxDegree> found{};
    const int count = PositiveRealRoots(FromRoots(roots), found);
    const std::vector<double> sorted = Found(count, found);
    ASSERT_EQ(sorted.size(), roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
      EXPECT_NEAR(sorted[i] / roots[i], 1, 1e-12) << roots[i];
    }
  }
}

TEST(PolynomialTest, NegativeAndComplexRootsAreNotPositiveRoots) {
  // (x + 1)(x^2 + 1)(x - 4)
  const Polynomial p = MakePolynomial({1, 1}) * MakePolynomial({1, 0, 1}) *
                       MakePolynomial({-4, 1});
  std::array<double, Polynomial::kMaxDegree> found{};
  ASSERT_EQ(PositiveRealRoots(p, found), 1);
  EXPECT_DOUBLE_EQ(found[0], 4);
}

// The largest root from a guess near it or far from it, beside roots close
// to it, a complex pair just off the axis above it and a negative root; a
// double root, which no sign change shows, and a polynomial with no
// positive root give nothing rather than a wrong root.
TEST(PolynomialTest, LargestRootNearAGuess) {
  const Polynomial nearPair =  // 1.1 +- 0.01 j above the root at 1
      MakePolynomial({1.1 * 1.1 + 0.01 * 0.01, -2.2, 1}) * FromRoots({0.3, 1});
  struct Case {
    Polynomial p;
    double guess;
    std::optional<double> largest;
  };
  const std::vector<Case> cases = {
      {FromRoots({0.5, 2, 3}), 3, 3},
      {FromRoots({0.5, 2, 3}), 30, 3},
      {FromRoots({0.5, 2, 3}), 0.3, 3},
      {FromRoots({1, 1.001, 1.002}), 1, 1.002},
      {FromRoots({-0.1, 0.8}), 0.75, 0.8},
      {nearPair, 1.1, 1},
      {FromRoots({0.5, 2, 2}), 2, std::nullopt},
      {MakePolynomial({1, 1}) * MakePolynomial({1, 0, 1}), 1, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> found = LargestRootNear(c.p, c.guess);
    ASSERT_EQ(found.has_value(), c.largest.has_value()) << c.guess;
    // The cluster's roots are 1e-3 apart and known to its conditioning.
    if (found) {
      EXPECT_NEAR(*found / *c.largest, 1, 1e-9) << c.guess;
    }
  }
}

TEST(PolynomialTest, SmallestPositiveRootNearAGuess) {
  for (double guess : {0.5, 0.05, 4.0}) {
    const auto found = SmallestPositiveRootNear(FromRoots({-2, 0.5, 3}), guess);
    ASSERT_TRUE(found) << guess;
    EXPECT_NEAR(*found / 0.5, 1, 1e-12) << guess;
  }
}

// Random polynomials of degree 1 to 15 from real roots of either sign and
// complex pairs up to 1e-4 of their size off the axis, scaled, each from a
// guess near its largest positive root or anywhere: the near search never
// finds another root than the whole search, and gives up only now and then.
TEST(PolynomialTest, LargestRootNearAgreesWithTheWholeSearch) {
  Xoshiro256StarStar random(3);
  const auto unit = [&random] { return random.NextUnit(); };
  int found = 0;
  constexpr int kPolynomials = 20000;
  for (int n = 0; n < kPolynomials; ++n) {
    Polynomial p = MakePolynomial({std::exp(10 * (unit() - 0.5))});
    const int degree = 1 + static_cast<int>(unit() * 15);
    while (p.degree < degree) {
      const double size = std::exp(6 * (unit() - 0.5));
      if (unit() < 0.4 || p.degree + 2 > degree) {
        p = p * MakePolynomial({unit() < 0.2 ? size : -size, 1});
      } else {
        const double re = unit() < 0.8 ? size : -size;
        const double im = size * std::pow(10, -4 * unit());
        p = p * MakePolynomial({re * re + im * im, -2 * re, 1});
      }
    }
    std::array<double, Polynomial::kMaxDegree> roots{};
    const int count = PositiveRealRoots(p, roots);
    const double guess = count > 0 && unit() < 0.7
                             ? roots[count - 1] * std::exp(unit() - 0.5)
                             : std::exp(6 * (unit() - 0.5));
    const std::optional<double> near = LargestRootNear(p, guess);
    if (!near) continue;
    ++found;
    ASSERT_GT(count, 0) << n;
    EXPECT_NEAR(*near / roots[count - 1], 1, 1e-6) << n;
  }
  EXPECT_GT(found, kPolynomials / 2);
}

TEST(PolynomialTest, ButterworthDenominatorHasMagnitudeOnePlusXCubed) {
  // (1 + p)(1 + p + p^2) = 1 + 2p + 2p^2 + p^3: |D(jw)|^2 = 1 + w^6.
  const Polynomial squared =
      SquaredMagnitudeOnImaginaryAxis(MakePolynomial({1, 2, 2, 1}));
  ASSERT_EQ(squared.degree, 3);
  EXPECT_DOUBLE_EQ(squared[0], 1);
  EXPECT_DOUBLE_EQ(squared[1], 0);
  EXPECT_DOUBLE_EQ(squared[2], 0);
  EXPECT_DOUBLE_EQ(squared[3], 1);
}

TEST(PolynomialTest, ComplexRootsOfACubicWithAPairAndARealRoot) {
  // (p + 1000)(p^2 + p / 0.5 + 4): the pair at -1 +- j sqrt(3).
  const Polynomial p = MakePolynomial({1000, 1}) * MakePolynomial({4, 2, 1});
  std::array<std::complex<double>, 3> roots{};
  ASSERT_EQ(ComplexRoots(p, roots), 3);
  std::sort(roots.begin(), roots.end(),
            [](auto a, auto b) { return a.imag() < b.imag(); });
  EXPECT_NEAR(roots[0].real(), -1, 1e-12);
  EXPECT_NEAR(roots[0].imag(), -std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(roots[1].real(), -1000, 1e-9);
  EXPECT_NEAR(roots[1].imag(), 0, 1e-12);
  EXPECT_NEAR(roots[2].imag(), std::sqrt(3.0), 1e-12);
}

}  // namespace
}  // namespace kelvanor
