/*
 * Checks the analysis of high-pass circuits of order 1 to 3 against closed forms worked out from
 * the same part values: band edges, magnitude, phase and the f0 and Q of the sections. Most tests
 * go through one helper that insists on a response, while the last calls the analysis directly and
 * compares the wording of its faults.
 */
#include "analysis/circuit_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvanor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

CircuitResponse Analysed(const CircuitParts& parts,
                         std::optional<SinglePoleOpAmp> opAmp = std::nullopt) {
  auto result = AnalyseCircuit(parts, opAmp, "chosen");
  // A fault is recorded here, and std::get then throws, so no test goes on with a response it does
  // not have.
  EXPECT_TRUE(std::holds_alternative<CircuitResponse>(result));
  return std::get<CircuitResponse>(result);
}

// A first-order high-pass: |H|^2 = x / (1 + x), x = (f / f0)^2, so the
// -3 dB point is f0 = 1 / (2 pi R1 C1) and the phase 90 - atan(f / f0).
TEST(CircuitResponseTest, FirstOrderAgainstItsClosedForm) {
  // The corner uses R1 and C1, about 1078 Hz; R2 does not enter the closed form.
  const CircuitParts parts{1, {1800, 1800}, {8.2e-8}};
  const double f0 = 1 / (kTwoPi * 1800 * 8.2e-8);
  const CircuitResponse response = Analysed(parts);
  EXPECT_NEAR(*response.Edges().lowerHz / f0, 1, 1e-12);
  // Without an op-amp model the gain stays near 1 at high frequencies, so there is no upper edge.
  EXPECT_FALSE(response.Edges().upperHz);
  for (double ratio : {0.01, 0.5, 1.0, 3.0, 100.0}) {
    const auto point = response.At(ratio * f0);
    ASSERT_TRUE(point);
    const double x = ratio * ratio;
    // At ratio 1, x is 1: the magnitude is 10 log10(1/2) = -3.01 dB and the phase 45 degrees.
    EXPECT_NEAR(point->magnitudeDb, 10 * std::log10(x / (1 + x)), 1e-9);
    EXPECT_NEAR(point->phaseDegrees, 90 - std::atan(ratio) * kDegreesPerRadian,
                1e-9);
  }
}

// A second-order high-pass of natural frequency f0 and quality Q:
// |H|^2 = x^2 / ((1 - x)^2 + x / Q^2) = 1/2 where
// x^2 + (2 - 1/Q^2) x - 1 = 0.
TEST(CircuitResponseTest, SecondOrderMinusThreeDbAtEveryQ) {
  struct Case {
    double r1, r2, c1, c2;
  };
  const Case cases[] = {
      {875, 1750, 1.2e-7, 1.2e-7},    // Q 0.707
      {1000, 4000, 1e-8, 1e-8},       // Q 1
      {1000, 1000, 1e-8, 1e-8},       // Q 0.5
      {2000, 1000, 1e-8, 1e-8},       // Q 0.35
      {1000, 10000, 1e-8, 1e-8},      // Q 1.58
      {2200, 12000, 4.7e-10, 1e-9},   // unequal capacitors
      {624.6, 1249.2, 5e-12, 5e-12},  // the 5 pF floor at 36 MHz
  };
  for (const Case& c : cases) {
    // R3 repeats R2 and enters none of the formulas below.
    const CircuitParts parts{2, {c.r1, c.r2, c.r2}, {c.c1, c.c2}};
    const double rootA = std::sqrt(c.c1 * c.c2 * c.r1 * c.r2);
    const double f0 = 1 / (kTwoPi * rootA);
    // For 1000 and 4000 ohms with two 10 nF capacitors, rootA is 2e-5 s and R1 (C1 + C2) is 2e-5 s
    // too, so Q is 1.
    const double q = rootA / (c.r1 * (c.c1 + c.c2));
    const double b = 2 - 1 / (q * q);
    // The roots multiply to -1, so exactly one is positive. At Q = 1, b is 1 and x is 0.618, which
    // puts the edge at sqrt(x) = 0.786 of f0.
    const double x = (-b + std::sqrt(b * b + 4)) / 2;
    const CircuitResponse response = Analysed(parts);
    EXPECT_NEAR(*response.Edges().lowerHz / (f0 * std::sqrt(x)), 1, 1e-12)
        << "Q " << q;
    const std::vector<Section> sections = CircuitSections(parts);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(sections[0].f0Hz / f0, 1, 1e-14);
    EXPECT_NEAR(*sections[0].q / q, 1, 1e-14);
  }
}

// The mended third order: a first-order section and a Q = 1 pair at one
// frequency make the Butterworth response, |H|^2 = x^3 / (1 + x^3).
TEST(CircuitResponseTest, MendedThirdOrderIsButterworth) {
  const double r = 1750;
  const double c = 9.0857142e-8;
  // The pair's resistors r / 2 and 2r have the geometric mean r, which keeps its f0 equal to the
  // first section's, and their ratio of 4 gives Q = sqrt(4) / 2 = 1.
  const CircuitParts parts{3, {r, r, r / 2, 2 * r, 2 * r}, {c, c, c}};
  const double f0 = 1 / (kTwoPi * r * c);
  const CircuitResponse response = Analysed(parts);
  EXPECT_NEAR(*response.Edges().lowerHz / f0, 1, 1e-12);
  for (double ratio : {0.1, 0.5, 2.0}) {
    // x is the squared ratio, so its cube is the sixth power. At ratio 0.5 that is 1/64, and the
    // magnitude 10 log10(1/65) = -18.1 dB.
    const double x3 = std::pow(ratio, 6);
    EXPECT_NEAR(response.At(ratio * f0)->magnitudeDb,
                10 * std::log10(x3 / (1 + x3)), 1e-9);
  }
  // 270 degrees far below the cutoff, 135 at it.
  EXPECT_NEAR(response.At(f0 * 1e-6)->phaseDegrees, 270, 1e-3);
  // The first-order section gives 45 degrees here and the pair 90. The phase is expected
  // unwrapped, 270 and not -90 far below the cutoff.
  EXPECT_NEAR(response.At(f0)->phaseDegrees, 135, 1e-9);
  const std::vector<Section> sections = CircuitSections(parts);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_NEAR(sections[0].f0Hz / f0, 1, 1e-14);
  // A first-order section has no Q, so the field stays empty.
  EXPECT_FALSE(sections[0].q);
  EXPECT_NEAR(sections[1].f0Hz / f0, 1, 1e-14);
  EXPECT_NEAR(*sections[1].q, 1, 1e-14);
}

// A first-order section before a follower of a single-pole op-amp: the
// product of the high-pass and the follower's low-pass at GBW (1 + 1/A0),
// with the pass gain A0 / (1 + A0).
TEST(CircuitResponseTest, FirstOrderWithSinglePoleOpAmp) {
  const CircuitParts parts{1, {1750, 1750}, {9.0857e-10}};
  const SinglePoleOpAmp opAmp{2e6, 2e4};
  const double f1 = 1 / (kTwoPi * 1750 * 9.0857e-10);
  // The follower closes the loop as A / (1 + A), which moves the pole from GBW / A0 up by 1 + A0.
  // For 2 MHz and A0 = 2e4 that is 2,000,100 Hz.
  const double fc = opAmp.gainBandwidthHz * (1 + 1 / opAmp.openLoopGain);
  const double g0 = opAmp.openLoopGain / (1 + opAmp.openLoopGain);
  const CircuitResponse response = Analysed(parts, opAmp);
  // The points run from far below the section's corner of about 100 kHz to far above the op-amp's,
  // so each slope and the passband between them are covered.
  for (double f : {1e3, 1e5, 1e6, 2e6, 1e8}) {
    const double x = (f / f1) * (f / f1);
    const double y = (f / fc) * (f / fc);
    const auto point = response.At(f);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->magnitudeDb,
                10 * std::log10(x / (1 + x) * g0 * g0 / (1 + y)), 1e-9);
    EXPECT_NEAR(
        point->phaseDegrees,
        90 - (std::atan(f / f1) + std::atan(f / fc)) * kDegreesPerRadian, 1e-9);
  }
  ASSERT_TRUE(response.Edges().upperHz);
  // Both edges solve x / (1 + x) g0^2 / (1 + y) = 1/2.
  for (double edge : {*response.Edges().lowerHz, *response.Edges().upperHz}) {
    // The level is an absolute half power, not 3 dB below the passband gain g0.
    EXPECT_NEAR(response.At(edge)->magnitudeDb, -10 * std::log10(2.0), 1e-9);
  }
}

TEST(CircuitResponseTest, NoResponseOutsidePositiveFiniteFrequencies) {
  const CircuitResponse response = Analysed({1, {1750, 1750}, {1e-7}});
  // Zero, negative, infinite and NaN frequencies give an empty result rather than a number.
  for (double f : {0.0, -1.0, HUGE_VAL, std::nan("")}) {
    EXPECT_FALSE(response.At(f)) << f;
  }
}

TEST(CircuitResponseTest, PartsThatAreNoValuesAreFaults) {
  struct Case {
    CircuitParts parts;
    const char* reason;
  };
  // The label passed in opens the messages about parts, and each kind of bad value has its own
  // wording. In the last case each value is finite, but R1 C1 = 1e600 is beyond a double.
  const Case cases[] = {
      {{1, {0, 1750}, {1e-7}}, "chosen R1 is 0 ohms"},
      {{1, {1750, 1750}, {HUGE_VAL}}, "chosen C1 is infinite"},
      {{2, {875, 1750, std::nan("")}, {1e-7, 1e-7}},
       "chosen R3 is not a number"},
      {{3, {1750, 1750, 875, 3500, 3500}, {1e-7, 1e-7, 0}}, "chosen C3 is 0 F"},
      {{3, {1750, 1750, 875, -3500, 3500}, {1e-7, 1e-7, 1e-7}},
       "chosen R4 is negative (-3500 ohms)"},
      {{2, {875, 1750, 1750}, {-HUGE_VAL, 1e-7}},
       "chosen C1 is minus infinity"},
      {{4, {}, {}}, "the order 4 is not 1, 2 or 3"},
      {{1, {1e300, 1750}, {1e300}},
       "the response of the chosen parts cannot be computed: their values "
       "lie too far apart"},
  };
  for (const Case& c : cases) {
    const auto result = AnalyseCircuit(c.parts, std::nullopt, "chosen");
    // ASSERT leaves the test before std::get could throw on a response.
    ASSERT_TRUE(std::holds_alternative<AnalysisFault>(result)) << c.reason;
    EXPECT_EQ(std::get<AnalysisFault>(result).reason, c.reason);
  }
  // The parts are good here, so the fault can come from the op-amp alone.
  const auto badOpAmp = AnalyseCircuit({1, {1750, 1750}, {1e-7}},
                                       SinglePoleOpAmp{0, 1e5}, "chosen");
  ASSERT_TRUE(std::holds_alternative<AnalysisFault>(badOpAmp));
  EXPECT_EQ(std::get<AnalysisFault>(badOpAmp).reason,
            "the op-amp's gain-bandwidth is not a positive finite frequency");
}

}  // namespace
}  // namespace kelvanor
