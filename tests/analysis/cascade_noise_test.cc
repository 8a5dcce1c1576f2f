#include "analysis/cascade_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/op_amp_model.h"
#include "analysis/stage_network.h"
#include "cascade_fixtures.h"

namespace kelvanor {
namespace {

using testing::CascadeOf;
using testing::FirstOrderSection;
using testing::SallenKeySection;

constexpr double kKt = kBoltzmannJoulesPerKelvin * kNoiseTemperatureKelvin;

CascadeNoise NoiseOf(const CascadeParts& cascade, const StageOpAmp& opAmp) {
  return std::get<CascadeNoise>(CascadeNoise::Of(cascade, opAmp));
}

// What a stage passes from its input to its output, put together as the
// noise puts each stage together.
std::complex<double> StageGain(const SectionParts& parts,
                               const StageOpAmp& opAmp, double frequencyHz) {
  const StageNetwork network(parts, InputCapacitanceFarads(opAmp.gain),
                             frequencyHz);
  return StageTransferOf(network, FollowerGain(opAmp.gain, frequencyHz)).stage;
}

// The textbook result: an RC low-pass's resistor gives kT / C over all
// frequencies, whatever R is.
TEST(CascadeNoise, FirstOrderLowPassGivesKtOverC) {
  for (double f0 : {10.0, 1e3, 1e5}) {
    SectionParts low = FirstOrderSection(false, f0);
    low.feedbackOhms = 0;
    const auto integral = NoiseOf({low}, {}).Integrate(f0 * 1e-6, f0 * 1e6);
    const double volts = std::get<NoiseIntegral>(integral).totalVoltsRms;
    EXPECT_NEAR(volts / std::sqrt(kKt / low.capacitorsFarads[0]), 1, 1e-5)
        << f0;
  }
}

// Resonant stages, their peaks anywhere against the integral's panels: the
// integral agrees with Simpson's rule on 100,000 points of log f.
TEST(CascadeNoise, IntegralHoldsNarrowResonances) {
  const StageOpAmp opAmp{SinglePoleOpAmp{10e6, 1e5, 5e-12}, 5e-9, 1e-12};
  for (bool highPass : {true, false}) {
    for (double q : {0.7071, 8.0, 30.0, 100.0}) {
      for (double f0 : {1e3, 1.234e3, 5.62e3}) {
        const CascadeNoise noise =
            NoiseOf({SallenKeySection(highPass, f0, q)}, opAmp);
        const double a = std::log(100.0), b = std::log(100e3);
        constexpr int kSteps = 100000;
        const double h = (b - a) / kSteps;
        double simpson = 0;
        for (int i = 0; i <= kSteps; ++i) {
          const double hertz = std::exp(a + i * h);
          const double weight = i == 0 || i == kSteps ? 1 : (i % 2 ? 4 : 2);
          simpson += weight * hertz * std::pow(noise.OutputDensity(hertz), 2);
        }
        const double expected = std::sqrt(simpson * h / 3);
        const auto integral = noise.Integrate(100, 100e3);
        EXPECT_NEAR(std::get<NoiseIntegral>(integral).totalVoltsRms / expected,
                    1, 1e-7)
            << highPass << " Q " << q << " at " << f0;
      }
    }
  }
}

// The sources of the classic third order, in the parts list's names.
TEST(CascadeNoise, SourcesAreNamedAsThePartsList) {
  const CascadeNoise noise =
      NoiseOf(CascadeOf(true, 100, true, {1}), {std::nullopt, 5e-9, 1e-12});
  EXPECT_EQ(noise.Sources(),
            (std::vector<std::string>{"R1", "R2", "IC1 en", "IC1 in", "R3",
                                      "R4", "R5", "IC2 en", "IC2 in"}));
}

// What a hand calculation gives far below a high-pass corner, where the
// capacitor is open: R1's noise reaches the input whole, the inverting
// input's current flows through R2 and the other input's through R1, and
// the follower adds R2's noise and its own en directly.
TEST(CascadeNoise, FarBelowAHighPassCornerEverySourcePassesWhole) {
  const SectionParts section = FirstOrderSection(true, 100);
  const CascadeNoise noise = NoiseOf({section}, {std::nullopt, 5e-9, 1e-12});
  const std::vector<double> at = noise.PowerDensities(1e-4);
  const double r1 = section.resistorsOhms[0], r2 = section.feedbackOhms;
  EXPECT_NEAR(at[0] / (4 * kKt * r1), 1, 1e-9);
  EXPECT_NEAR(at[1] / (4 * kKt * r2), 1, 1e-9);
  EXPECT_NEAR(at[2] / 25e-18, 1, 1e-9);
  EXPECT_NEAR(at[3] / (1e-24 * (r1 * r1 + r2 * r2)), 1, 1e-9);
}

TEST(CascadeNoise, SharesAddUpAndTheDominantIsTheLargest) {
  const CascadeParts cascade = CascadeOf(false, 1e3, true, {0.6, 3});
  const CascadeNoise noise =
      NoiseOf(cascade, {SinglePoleOpAmp{10e6, 1e5, 5e-12}, 4e-9, 2e-12});
  const auto result = noise.Integrate(10, 100e3);
  const NoiseIntegral& integral = std::get<NoiseIntegral>(result);
  double shares = 0, power = 0, largest = 0;
  std::string dominant;
  for (const NoiseContribution& part : integral.contributions) {
    shares += part.share;
    power += part.voltsRms * part.voltsRms;
    if (part.voltsRms > largest) {
      largest = part.voltsRms;
      dominant = part.part;
    }
  }
  EXPECT_NEAR(shares, 1, 1e-12);
  EXPECT_NEAR(std::sqrt(power) / integral.totalVoltsRms, 1, 1e-12);
  EXPECT_EQ(integral.dominant, dominant);
}

// With an ideal follower and no input capacitance a stage passes what the
// section's own formula gives; the input capacitance and a slow op-amp move
// it.
TEST(CascadeNoise, StageGainIsTheSectionsWithAnIdealFollower) {
  for (bool highPass : {true, false}) {
    for (const SectionParts& parts : {FirstOrderSection(highPass, 1e3),
                                      SallenKeySection(highPass, 1e3, 2)}) {
      for (double hertz : {100.0, 1e3, 1e4}) {
        EXPECT_LT(
            std::abs(StageGain(parts, {}, hertz) / SectionGain(parts, hertz) -
                     1.0),
            1e-12);
        const StageOpAmp real{SinglePoleOpAmp{1e6, 1e5, 100e-12}, 0, 0};
        EXPECT_GT(
            std::abs(StageGain(parts, real, hertz) / SectionGain(parts, hertz) -
                     1.0),
            1e-6);
      }
    }
  }
}

TEST(CascadeNoise, FaultsForPartsFiguresAndBandsThatAreNoNumbers) {
  SectionParts zero = FirstOrderSection(true, 1e3);
  zero.capacitorsFarads[0] = 0;
  SectionParts negative = FirstOrderSection(true, 1e3);
  negative.feedbackOhms = -1;
  const std::pair<CascadeParts, StageOpAmp> bad[] = {
      {{}, {}},
      {{zero}, {}},
      {{negative}, {}},
      {{FirstOrderSection(true, 1e3)}, {std::nullopt, -1e-9, 0}},
      {{FirstOrderSection(true, 1e3)}, {SinglePoleOpAmp{1e6, 1e5, NAN}, 0, 0}},
      {{FirstOrderSection(true, 1e3)}, {SinglePoleOpAmp{0, 1e5}, 0, 0}},
  };
  for (const auto& [cascade, opAmp] : bad) {
    EXPECT_TRUE(std::holds_alternative<AnalysisFault>(
        CascadeNoise::Of(cascade, opAmp)));
  }
  const CascadeNoise noise = NoiseOf({FirstOrderSection(true, 1e3)}, {});
  for (const auto& [low, high] :
       {std::pair{0.0, 10.0}, {10.0, 10.0}, {100.0, 10.0}, {1.0, HUGE_VAL}}) {
    EXPECT_TRUE(
        std::holds_alternative<AnalysisFault>(noise.Integrate(low, high)))
        << low << " " << high;
  }
}

}  // namespace
}  // namespace kelvanor
