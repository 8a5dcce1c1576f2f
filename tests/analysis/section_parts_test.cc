/*
 * Checks the conversion from a filter section's resistors and capacitors to its natural frequency
 * and Q, and the complex gain computed from either description. Parts are built backwards from a
 * chosen Q at 1 kHz, turned into f0 and Q again, and compared. The gain from the parts must then
 * equal the gain from the target over four decades. A second test holds the target's gain to known
 * values at the corner and far from it.
 */
#include "analysis/section_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvanor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Parts worked out by hand for f0 = 1 kHz: R C = 1 / (2 pi 1000) for the
// first-order sections; equal capacitors with Rg / Rf = 4 Q^2 for the
// high-pass, equal resistors with Cf / Cg = 4 Q^2 for the low-pass.
struct SectionCase {
  SectionParts parts;
  SectionTarget expected;
};

SectionParts SallenKeyHighPass(double q) {
  const double c = 10e-9;
  // The resistors' geometric mean is 2 q rf, so f0 = 1 / (2 pi c 2 q rf), solved here for rf. For
  // q = 0.7071 that gives about 11.25 kohm, and 22.5 kohm for the other.
  const double rf = 1 / (kTwoPi * 1000 * c * 2 * q);
  return {SectionKind::kSallenKeyHighPass, {rf, 4 * q * q * rf}, {c, c}, 0};
}

SectionParts SallenKeyLowPass(double q) {
  const double r = 10e3;
  // The same with the roles swapped: the capacitors' geometric mean is 2 q cg. For q = 8 they come
  // to about 995 pF and 255 nF, a ratio of 256.
  const double cg = 1 / (kTwoPi * 1000 * r * 2 * q);
  return {SectionKind::kSallenKeyLowPass, {r, r}, {4 * q * q * cg, cg}, 0};
}

TEST(SectionParts, NaturalFrequencyAndQOfHandWorkedParts) {
  const double rc = 1 / (kTwoPi * 1000);
  const SectionCase cases[] = {
      {{SectionKind::kFirstOrderHighPass, {rc / 1e-8, 0}, {1e-8, 0}, 0},
       {SectionKind::kFirstOrderHighPass, 1000, std::nullopt}},
      {{SectionKind::kFirstOrderLowPass, {rc / 1e-8, 0}, {1e-8, 0}, 0},
       {SectionKind::kFirstOrderLowPass, 1000, std::nullopt}},
      {SallenKeyHighPass(0.7071),
       {SectionKind::kSallenKeyHighPass, 1000, 0.7071}},
      {SallenKeyHighPass(3.2), {SectionKind::kSallenKeyHighPass, 1000, 3.2}},
      {SallenKeyLowPass(0.5412),
       {SectionKind::kSallenKeyLowPass, 1000, 0.5412}},
      {SallenKeyLowPass(8.0), {SectionKind::kSallenKeyLowPass, 1000, 8.0}},
  };
  for (const SectionCase& c : cases) {
    const SectionTarget got = SectionOf(c.parts);
    EXPECT_EQ(got.kind, c.expected.kind);
    EXPECT_NEAR(got.f0Hz, 1000, 1e-9);
    // First-order sections must report no Q at all, and both sides must agree on that before
    // either is dereferenced.
    ASSERT_EQ(got.q.has_value(), c.expected.q.has_value());
    if (got.q) {
      EXPECT_NEAR(*got.q, *c.expected.q, 1e-12);
    }
    for (double f : {10.0, 500.0, 1000.0, 2000.0, 1e5}) {
      const auto fromParts = SectionGain(c.parts, f);
      const auto fromTarget = TargetGain(c.expected, f);
      // The magnitude is taken of the complex difference, so an error in phase fails the test as
      // well as one in size.
      EXPECT_NEAR(std::abs(fromParts - fromTarget), 0, 1e-9) << f;
    }
  }
}

TEST(SectionParts, GainsAtTheCornerAndFarFromIt) {
  const SectionTarget highPass{SectionKind::kSallenKeyHighPass, 1000, 2.0};
  const SectionTarget lowPass{SectionKind::kSallenKeyLowPass, 1000, 2.0};
  // At f0 a unity-gain second-order section has the gain Q, 90 degrees off.
  EXPECT_NEAR(std::abs(TargetGain(highPass, 1000)), 2.0, 1e-12);
  EXPECT_NEAR(std::abs(TargetGain(lowPass, 1000)), 2.0, 1e-12);
  EXPECT_NEAR(std::abs(TargetGain(highPass, 1e7)), 1.0, 1e-6);
  EXPECT_NEAR(std::abs(TargetGain(lowPass, 1e-3)), 1.0, 1e-6);
  // At 100 times f0 a second-order low-pass has fallen to about 1 / 100^2 = 1e-4, well under this
  // bound; a first-order slope would leave about 1e-2 and fail.
  EXPECT_LT(std::abs(TargetGain(lowPass, 1e5)), 1e-3);
}

}  // namespace
}  // namespace kelvanor
