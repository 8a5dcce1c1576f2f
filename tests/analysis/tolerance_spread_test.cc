#include "analysis/tolerance_spread.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "analysis/random.h"
#include "analysis/transfer_function.h"
#include "design_formulas.h"

namespace kelvanor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

ToleranceSpread Spread(const CircuitParts& parts, double resistorPercent,
                       const SpreadSettings& settings) {
  auto result = SpreadOf(parts, resistorPercent, settings);
  if (auto* fault = std::get_if<AnalysisFault>(&result)) {
    ADD_FAILURE() << fault->reason;
  }
  return std::get<ToleranceSpread>(result);
}

const CircuitParts kSecondOrder{2, {866, 1740, 1740}, {1.2e-7, 1.2e-7}};
const CircuitParts kThirdOrder{
    3, {1780, 1780, 887, 3570, 3570}, {8.2e-8, 8.2e-8, 8.2e-8}};

// The same seed gives the same bits on every machine. These values were
// computed once; any change of the stream, the mapping, the order of the
// draws or the -3 dB search shows here.
TEST(ToleranceSpreadTest, PinnedToTheBit) {
  const ToleranceSpread second = Spread(kSecondOrder, 1, {});
  EXPECT_EQ(second.meanHz, 0x1.0e8a0cb5c38d8p+10);
  EXPECT_EQ(second.p2_5Hz, 0x1.f3bb08ecd979cp+9);
  EXPECT_EQ(second.p97_5Hz, 0x1.24617e9978163p+10);
  const ToleranceSpread third = Spread(kThirdOrder, 5, {500, 42, 20});
  EXPECT_EQ(third.meanHz, 0x1.14eb45629cb54p+10);
  EXPECT_EQ(third.worstLowHz, 0x1.afe4b39a73485p+9);
}

TEST(ToleranceSpreadTest, SameSeedSameSpreadOtherSeedOtherSpread) {
  const ToleranceSpread once = Spread(kThirdOrder, 1, {});
  EXPECT_EQ(Spread(kThirdOrder, 1, {}), once);
  const ToleranceSpread other = Spread(kThirdOrder, 1, {2000, 7, 10});
  EXPECT_NE(other.meanHz, once.meanHz);
  EXPECT_NE(other.p2_5Hz, once.p2_5Hz);
  // The corners do not depend on the seed.
  EXPECT_EQ(other.worstLowHz, once.worstLowHz);
  EXPECT_EQ(other.worstHighHz, once.worstHighHz);
  EXPECT_EQ(once.trials, 2000);
  EXPECT_EQ(once.seed, kDefaultSpreadSeed);
  EXPECT_EQ(once.capacitorTolerancePercent, 10);
}

// For R C the corners are exact: f0 / ((1 + tR)(1 + tC)) and
// f0 / ((1 - tR)(1 - tC)); every trial lies between them, and the mean is
// f0 E[1 / (1 + tR u)] E[1 / (1 + tC v)] with u, v uniform in [-1, 1],
// E[1 / (1 + t u)] = ln((1 + t) / (1 - t)) / (2 t).
TEST(ToleranceSpreadTest, FirstOrderCornersAndMean) {
  const CircuitParts parts{1, {1800, 1800}, {8.2e-8}};
  const double f0 = 1 / (kTwoPi * 1800 * 8.2e-8);
  const double tr = 0.05;
  const double tc = 0.10;
  const ToleranceSpread spread = Spread(parts, 5, {200'000, 3, 10});
  EXPECT_NEAR(spread.worstLowHz / (f0 / ((1 + tr) * (1 + tc))), 1, 1e-12);
  EXPECT_NEAR(spread.worstHighHz / (f0 / ((1 - tr) * (1 - tc))), 1, 1e-12);
  const auto mean = [](double t) {
    return std::log((1 + t) / (1 - t)) / (2 * t);
  };
  // One standard error of the mean is about 1.4e-4 of f0.
  EXPECT_NEAR(spread.meanHz / (f0 * mean(tr) * mean(tc)), 1, 7e-4);
  EXPECT_LT(spread.worstLowHz, spread.p2_5Hz);
  EXPECT_LT(spread.p2_5Hz, spread.meanHz);
  EXPECT_LT(spread.meanHz, spread.p97_5Hz);
  EXPECT_LT(spread.p97_5Hz, spread.worstHighHz);
}

TEST(ToleranceSpreadTest, NoToleranceNoSpread) {
  const ToleranceSpread spread = Spread(kThirdOrder, 0, {50, 1, 0});
  const ToleranceSpread nominal = Spread(kThirdOrder, 0, {1, 1, 0});
  for (double hertz :
       {spread.p2_5Hz, spread.p97_5Hz, spread.worstLowHz, spread.worstHighHz}) {
    EXPECT_EQ(hertz, nominal.p2_5Hz);
  }
  // A sum of 50 equal values divided by 50 rounds at each of its 50 steps.
  EXPECT_NEAR(spread.meanHz / nominal.p2_5Hz, 1, 50 * DBL_EPSILON);
}

TEST(ToleranceSpreadTest, UniformMappingStaysInItsInterval) {
  Xoshiro256StarStar random(kDefaultSpreadSeed);
  double sum = 0;
  constexpr int kDraws = 100'000;
  for (int i = 0; i < kDraws; ++i) {
    const double u = random.NextUnit();
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
    sum += u;
  }
  // One standard error: 0.29 / sqrt(kDraws), about 0.0009.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

TEST(ToleranceSpreadTest, SettingsOutOfRangeAreFaults) {
  struct Case {
    double resistorPercent;
    SpreadSettings settings;
    const char* reason;
  };
  const Case cases[] = {
      {-1, {}, "the resistor tolerance -1 % is not from 0 to under 100 %"},
      {1,
       {2000, 1, 100},
       "the capacitor tolerance 100 % is not from 0 to under 100 %"},
      {1, {0}, "the number of trials 0 is not from 1 to 10000000"},
      {1,
       {2000, 1, 10, SpreadDistribution::kUniform, YieldBand{2, 1000, 0}},
       "the gain that defines the yield's cutoff is not a positive finite "
       "number"},
  };
  for (const Case& c : cases) {
    const auto result = SpreadOf(kSecondOrder, c.resistorPercent, c.settings);
    ASSERT_TRUE(std::holds_alternative<AnalysisFault>(result)) << c.reason;
    EXPECT_EQ(std::get<AnalysisFault>(result).reason, c.reason);
  }
}

// The -3 dB point of `nominal` with each part of `positions` at its place
// in the tolerance (-1 to 1); the four parts of a second order.
double SecondOrderEdgeHz(const CircuitParts& nominal,
                         const std::array<double, 4>& positions, double tr,
                         double tc) {
  CircuitParts parts = nominal;
  parts.resistorsOhms[0] *= 1 + tr * positions[0];
  parts.resistorsOhms[1] *= 1 + tr * positions[1];
  parts.capacitorsFarads[0] *= 1 + tc * positions[2];
  parts.capacitorsFarads[1] *= 1 + tc * positions[3];
  return *MinusThreeDbEdges(*CircuitTransferFunction(parts, std::nullopt))
              .lowerHz;
}

// A second order at 36 MHz (the formulas' parts, E96 and E12): the worst
// case reaches at least as far as a grid of 21 points a part over the
// whole box, an independent search of the same extremes.
TEST(ToleranceSpreadTest, TheWorstCaseIsTheExtremeOfTheWholeBox) {
  const CircuitParts parts = testing::RoundedToSeries(
      testing::IdealParts(testing::Formula::kSecondOrder, 36e6), 1);
  const double tr = 0.01;
  const double tc = 0.10;
  const ToleranceSpread spread = Spread(parts, 1, {200, 1, 10});
  constexpr int kSteps = 20;
  double gridLow = HUGE_VAL;
  double gridHigh = 0;
  std::array<int, 4> at{};
  for (int n = 0; n < (kSteps + 1) * (kSteps + 1) * (kSteps + 1) * (kSteps + 1);
       ++n) {
    int rest = n;
    std::array<double, 4> positions{};
    for (int k = 0; k < 4; ++k) {
      at[k] = rest % (kSteps + 1);
      rest /= kSteps + 1;
      positions[k] = -1 + 2.0 * at[k] / kSteps;
    }
    const double hertz = SecondOrderEdgeHz(parts, positions, tr, tc);
    gridLow = std::min(gridLow, hertz);
    gridHigh = std::max(gridHigh, hertz);
  }
  EXPECT_LE(spread.worstLowHz, gridLow * (1 + 1e-12));
  EXPECT_GE(spread.worstHighHz, gridHigh * (1 - 1e-12));
}

}  // namespace
}  // namespace kelvanor

namespace kelvanor {
namespace {

// A first-order section with its resistor alone varied: each trial's point
// is f0 / (1 + t x), so the percentiles of the points are those of x. The
// normal of sigma 1/3 truncated at 1 has its 2.5 % point at
// Phi^-1(Phi(-3) + 0.025 (1 - 2 Phi(-3))) / 3 = -0.6462; the uniform at
// -0.95.
TEST(SpreadDistribution, NormalDrawsAreTruncatedAtThreeSigma) {
  const double f0 = 1000;
  const CascadeParts cascade = {{SectionKind::kFirstOrderHighPass,
                                 {10e3, 0},
                                 {1 / (2 * std::numbers::pi * f0 * 10e3), 0},
                                 10e3}};
  SpreadSettings settings;
  settings.trials = 20000;
  settings.capacitorTolerancePercent = 0;
  settings.distribution = SpreadDistribution::kNormal;
  const auto spread =
      std::get<ToleranceSpread>(CascadeSpreadOf(cascade, 10, settings));
  EXPECT_EQ(spread.distribution, SpreadDistribution::kNormal);
  EXPECT_NEAR(spread.p2_5Hz / (f0 / 1.06462), 1, 0.003);
  EXPECT_NEAR(spread.p97_5Hz / (f0 / 0.93538), 1, 0.003);
  settings.distribution = SpreadDistribution::kUniform;
  const auto uniform =
      std::get<ToleranceSpread>(CascadeSpreadOf(cascade, 10, settings));
  EXPECT_NEAR(uniform.p2_5Hz / (f0 / 1.095), 1, 0.002);
  EXPECT_NEAR(uniform.p97_5Hz / (f0 / 0.905), 1, 0.002);
}

TEST(SpreadDistribution, TheSameSeedGivesTheSameYieldToTheBit) {
  const CascadeParts cascade = {{SectionKind::kSallenKeyLowPass,
                                 {10e3, 10e3},
                                 {22.5e-9, 11.25e-9},
                                 20e3}};
  SpreadSettings settings;
  settings.trials = 3000;
  settings.seed = 42;
  settings.distribution = SpreadDistribution::kNormal;
  settings.yieldBand = YieldBand{2, 1000};
  const auto a = CascadeSpreadOf(cascade, 1, settings);
  const auto b = CascadeSpreadOf(cascade, 1, settings);
  ASSERT_TRUE(std::holds_alternative<ToleranceSpread>(a));
  EXPECT_EQ(a, b);
  const SpreadYield& yield = *std::get<ToleranceSpread>(a).yield;
  EXPECT_EQ(yield.specPercent, 2);
  EXPECT_DOUBLE_EQ(yield.share, yield.inSpec / 3000.0);
  EXPECT_LT(yield.low, yield.share);
  EXPECT_GT(yield.high, yield.share);
  settings.seed = 43;
  EXPECT_NE(std::get<ToleranceSpread>(CascadeSpreadOf(cascade, 1, settings)),
            std::get<ToleranceSpread>(a));
}

// Wilson's interval as the textbooks print it: 50 of 100 gives 0.4038 to
// 0.5962, 0 of 20 gives 0 to 0.1611, 20 of 20 gives 0.8389 to 1.
TEST(SpreadDistribution, TheYieldsIntervalIsWilsons) {
  const struct {
    int successes, trials;
    double low, high;
  } cases[] = {
      {50, 100, 0.4038, 0.5962}, {0, 20, 0, 0.1611}, {20, 20, 0.8389, 1}};
  for (const auto& c : cases) {
    const SpreadYield yield = YieldOf(c.successes, c.trials, 1);
    EXPECT_NEAR(yield.low, c.low, 1e-4) << c.successes << "/" << c.trials;
    EXPECT_NEAR(yield.high, c.high, 1e-4) << c.successes << "/" << c.trials;
  }
}

}  // namespace
}  // namespace kelvanor
