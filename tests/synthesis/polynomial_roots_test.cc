/*
 * Checks the root finder on polynomials with known roots; coefficients run from the constant term
 * upwards, and roots may come back in any order.
 */
#include "synthesis/polynomial_roots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvanor {
namespace {

// The tolerance scales with the root, 1e-10 for -1000, so the root sought must not be 0: the
// strict comparison could then never hold.
bool HasRoot(const std::vector<std::complex<double>>& roots,
             std::complex<double> root) {
  return std::any_of(roots.begin(), roots.end(), [&](auto r) {
    return std::abs(r - root) < 1e-13 * std::abs(root);
  });
}

TEST(PolynomialRoots, RootsOfKnownProducts) {
  // (x - 2)(x^2 + 2x + 5): 2 and -1 +- 2j.
  const auto cubic = PolynomialRoots(std::vector<double>{-10, 1, 0, 1});
  ASSERT_EQ(cubic.size(), 3u);
  EXPECT_TRUE(HasRoot(cubic, {2, 0}));
  EXPECT_TRUE(HasRoot(cubic, {-1, 2}));
  EXPECT_TRUE(HasRoot(cubic, {-1, -2}));
  // x^8 - 1: the eighth roots of unity.
  const auto unity =
      PolynomialRoots(std::vector<double>{-1, 0, 0, 0, 0, 0, 0, 0, 1});
  ASSERT_EQ(unity.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(HasRoot(unity, std::polar(1.0, k * std::numbers::pi / 4))) << k;
  }
  // 3 (x + 1e3): a scaled linear one.
  const auto linear = PolynomialRoots(std::vector<double>{3e3, 3});
  ASSERT_EQ(linear.size(), 1u);
  EXPECT_TRUE(HasRoot(linear, {-1e3, 0}));
}

}  // namespace
}  // namespace kelvanor
