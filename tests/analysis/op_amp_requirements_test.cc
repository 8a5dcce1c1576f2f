#include "analysis/op_amp_requirements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cascade_fixtures.h"

namespace kelvanor {
namespace {

using testing::CascadeOf;
using testing::FirstOrderSection;
using testing::SallenKeySection;

constexpr double kTwoPi = 2 * std::numbers::pi;

std::vector<SectionParts> EveryKind() {
  return {
      FirstOrderSection(true, 1e3),        FirstOrderSection(false, 1e3),
      SallenKeySection(true, 1e3, 0.7071), SallenKeySection(false, 1e3, 3),
      SallenKeySection(true, 5e3, 8),      SallenKeySection(false, 200, 0.52)};
}

// With an ideal follower the stage's poles are the section's; a slow
// op-amp moves them, a fast one (1e7 times f0) by 1e-4 at most (its
// open-loop gain of 1e5 alone takes 1e-5 off the pass gain).
TEST(OpAmpRequirements, StagePolesAreTheStagesOwn) {
  for (const SectionParts& parts : EveryKind()) {
    const SectionTarget ideal = SectionOf(parts);
    const SectionTarget alone = StageSectionWith(parts, std::nullopt).value();
    EXPECT_NEAR(alone.f0Hz / ideal.f0Hz, 1, 1e-9);
    if (ideal.q) {
      EXPECT_NEAR(*alone.q / *ideal.q, 1, 1e-9);
    }
    // A part of 10 times the stage's f0 moves it, one of 1e7 times not.
    const auto moved = [&](double times) {
      return StageSectionWith(parts, SinglePoleOpAmp{times * ideal.f0Hz})
          .value();
    };
    EXPECT_GT(std::abs(moved(10).f0Hz / ideal.f0Hz - 1) +
                  (ideal.q ? std::abs(*moved(10).q / *ideal.q - 1) : 0),
              1e-3);
    EXPECT_NEAR(moved(1e7).f0Hz / ideal.f0Hz, 1, 1e-4);
  }
  // A high-pass corner on an op-amp's own: the stage peaks at
  // 1 / (1 + GBW-corner ratio)^2 of the power, under half of it for 2 x.
  const SectionParts highPass = FirstOrderSection(true, 1e3);
  EXPECT_FALSE(StageSectionWith(highPass, SinglePoleOpAmp{2e3}));
  EXPECT_TRUE(StageSectionWith(highPass, SinglePoleOpAmp{3e3}));
}

// With an ideal follower and no input capacitance a second-order stage's
// gain at its own f0 is Q in magnitude; the poles found from a slow op-amp
// predict that gain's move to within what the op-amp's far pole adds.
TEST(OpAmpRequirements, TheRequiredGainBandwidthIsTheEdgeOfOnePercent) {
  for (const SectionParts& parts : EveryKind()) {
    const SectionTarget ideal = SectionOf(parts);
    const auto requirements = std::get<std::vector<StageRequirement>>(
        StageRequirements({parts}, 1, 2 * ideal.f0Hz));
    const double required = requirements[0].gainBandwidthHz;
    const auto shift = [&](double gbw) {
      const SectionTarget moved =
          StageSectionWith(parts, SinglePoleOpAmp{gbw}).value();
      double worst = std::abs(moved.f0Hz / ideal.f0Hz - 1);
      if (ideal.q) worst = std::max(worst, std::abs(*moved.q / *ideal.q - 1));
      return 100 * worst;
    };
    EXPECT_LT(shift(required), 1) << ideal.f0Hz;
    EXPECT_GE(shift(required * 0.999), 1) << ideal.f0Hz;
    // Well above the stage, and growing with its Q.
    EXPECT_GT(required, 5 * ideal.f0Hz);
  }
  EXPECT_GT(std::get<std::vector<StageRequirement>>(
                StageRequirements({SallenKeySection(false, 1e3, 3)}, 1, 2e3))[0]
                .gainBandwidthHz,
            std::get<std::vector<StageRequirement>>(StageRequirements(
                {SallenKeySection(false, 1e3, 0.7)}, 1, 2e3))[0]
                .gainBandwidthHz);
}

// A low-pass Sallen-Key section peaks at Q / sqrt(1 - 1 / (4 Q^2)); the
// stage after a peaking one carries that peak times its own gain there, and
// the slew rate follows as 2 pi f_top V_peak x gain.
TEST(OpAmpRequirements, SlewRateCarriesThePeakOfTheStagesBefore) {
  const double q = 5;
  const CascadeParts cascade = {SallenKeySection(false, 1e3, q),
                                FirstOrderSection(false, 100e3)};
  const auto requirements = std::get<std::vector<StageRequirement>>(
      StageRequirements(cascade, 2, 2e3));
  const double peak = q / std::sqrt(1 - 1 / (4 * q * q));
  EXPECT_NEAR(requirements[0].peakGain / peak, 1, 1e-9);
  EXPECT_NEAR(requirements[1].peakGain / peak, 1, 1e-4);
  EXPECT_NEAR(requirements[0].slewRateVoltsPerSecond,
              kTwoPi * 2e3 * 2 * requirements[0].peakGain, 1e-6);
  EXPECT_EQ(requirements[1].opAmp, "IC2");
  EXPECT_TRUE(std::holds_alternative<AnalysisFault>(
      StageRequirements(cascade, 0, 2e3)));
  EXPECT_TRUE(std::holds_alternative<AnalysisFault>(
      StageRequirements(cascade, 1, NAN)));
}

TEST(OpAmpRequirements, SuggestionsMeetEveryStageQuietestFirst) {
  const auto loaded = ParseOpAmpTable(
      "name maker use gbw_MHz slew_V/us en_nV/rtHz in_pA/rtHz cin_pF "
      "supply_min_V supply_max_V rail_in rail_out packages\n"
      "NOISY m general 10 10 20 0.01 - 10 36 no no DIP-8\n"
      "SLOW m general 0.01 10 1 0.01 - 10 36 no no DIP-8\n"
      "QUIET m audio 10 10 2 0.01 - 10 36 no no DIP-8\n"
      "UNKNOWN m general 10 10 - - - 10 36 no no DIP-8\n"
      "LOWVOLT m rail 10 10 1 0.01 - 1.8 6 yes yes SOT-23-5\n"
      "SLUGGISH m general 10 0.001 1 0.01 - 10 36 no no DIP-8\n",
      "t.txt");
  const OpAmpTable& table = std::get<OpAmpTable>(loaded);
  const CascadeParts cascade = CascadeOf(false, 1e3, true, {1});
  const auto requirements = std::get<std::vector<StageRequirement>>(
      StageRequirements(cascade, 1, 2e3));
  const auto suggestions =
      SuggestOpAmps(table, cascade, requirements, 30, 10, 100e3);
  std::vector<std::string> names;
  for (const OpAmpSuggestion& s : suggestions) names.push_back(s.part->name);
  EXPECT_EQ(names, (std::vector<std::string>{"QUIET", "NOISY", "UNKNOWN"}));
  EXPECT_LT(*suggestions[0].noiseVoltsRms, *suggestions[1].noiseVoltsRms);
  EXPECT_FALSE(suggestions[2].noiseVoltsRms);
}

}  // namespace
}  // namespace kelvanor
