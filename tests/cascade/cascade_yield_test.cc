// The yield of a cascade counts the boards whose cutoff, at the level that
// defines their family's cutoff, lies within the band: proven against
// ngspice's crossing of that level, and on boards whose tolerances are far
// inside the band.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ngspice_run.h"
#include "analysis/random.h"
#include "analysis/transfer_function.h"
#include "export/spice_netlist.h"
#include "ideal_cascade.h"

namespace kelvanor {
namespace {

using testing::CascadeCase;
using testing::EveryCascade;

constexpr double kCutoffHz = 1000;

constexpr int kTrials = 200;

// The filter's analysis with a spread of its parts within the tolerances
// and the yield in a band of +-`bandPercent` around its cutoff.
std::variant<CascadeAnalysis, AnalysisFault> WithYield(CascadeCase filter,
                                                       double resistorPercent,
                                                       double capacitorPercent,
                                                       double bandPercent) {
  filter.design.resistorTolerancePercent = resistorPercent;
  AnalysisSettings settings;
  settings.spread.trials = kTrials;
  settings.spread.capacitorTolerancePercent = capacitorPercent;
  settings.spread.yieldBand = YieldBand{bandPercent, 0};
  return AnalyseCascadeDesign(filter.design, settings);
}

bool DefinedAtMinusThreeDb(const FilterShape& shape) {
  return shape.family == FilterFamily::kButterworth ||
         shape.family == FilterFamily::kBessel;
}

// Parts of 0.01 % around ideal values (a Chebyshev's edge moves by over
// ten times its parts' spread at a ripple of 0.1 dB and order 8 or more):
// every board lands within 1 % of the cutoff, whatever the family.
TEST(CascadeYieldTest, TightTolerancesMeetAWiderSpecInEveryFamily) {
  for (CascadeCase filter : EveryCascade(kCutoffHz, {0.1, 0.5, 2.0})) {
    const auto result = WithYield(filter, 0.01, 0.01, 1);
    ASSERT_TRUE(std::holds_alternative<CascadeAnalysis>(result))
        << filter.name << ": " << std::get<AnalysisFault>(result).reason;
    const CascadeAnalysis& analysis = std::get<CascadeAnalysis>(result);
    const SpreadYield& yield = *analysis.spread->yield;
    EXPECT_EQ(yield.inSpec, kTrials) << filter.name;
    // The level named is the gain of the board at its cutoff.
    if (DefinedAtMinusThreeDb(filter.shape)) {
      EXPECT_FALSE(yield.levelDb) << filter.name;
    } else {
      ASSERT_TRUE(yield.levelDb) << filter.name;
      const auto atCutoff =
          analysis.chosenResponse.At(analysis.chosen.cutoffHz);
      EXPECT_NEAR(*yield.levelDb, atCutoff->magnitudeDb, 1e-6) << filter.name;
    }
  }
}

// With parts of 10 %, most boards of an even-order Chebyshev of 0.01 dB
// ripple have their peaks below the followers' unity gain, so their gain
// never crosses 0 dB again after DC: they have no cutoff and count as
// outside even a band of +-99 %, which every board with one lies within.
// Both kinds, even orders from 4 (a lone high-pass section's Q rests on its
// 1 % resistors, its equal capacitors cancel); the spread is still made.
TEST(CascadeYieldTest, BoardsWhoseGainNeverReachesTheLevelAreOutsideTheBand) {
  for (CascadeCase filter : EveryCascade(kCutoffHz, {0.01})) {
    if (filter.shape.family != FilterFamily::kChebyshev ||
        filter.shape.order % 2 != 0 || filter.shape.order < 4) {
      continue;
    }
    const auto result = WithYield(filter, 1, 10, 99);
    ASSERT_TRUE(std::holds_alternative<CascadeAnalysis>(result))
        << filter.name << ": " << std::get<AnalysisFault>(result).reason;
    const SpreadYield& yield = *std::get<CascadeAnalysis>(result).spread->yield;
    EXPECT_GT(yield.inSpec, 0) << filter.name;
    EXPECT_LT(yield.inSpec, kTrials) << filter.name;
  }
}

// The crossing searched for near a guess is the outermost one of the whole
// search, for levels above and below -3 dB, on boards off their ideal
// values (a Chebyshev's last ripple peak may fall below its level), from
// guesses near the edge and far from it.
TEST(CascadeYieldTest, TheCrossingNearAGuessIsTheOutermost) {
  for (CascadeCase filter : EveryCascade(kCutoffHz, {0.1, 1.0, 3.0})) {
    CascadeParts& parts = filter.design.chosen;
    parts.front().resistorsOhms[0] *= 1.013;
    parts.back().capacitorsFarads[0] *= 0.97;
    const bool highPass = filter.kind == FilterKind::kHighPass;
    const auto transfer = CascadeTransferFunction(parts, std::nullopt);
    ASSERT_TRUE(transfer) << filter.name;
    const PassbandEdges minusThree = MinusThreeDbEdges(*transfer);
    const auto f3dbHz = highPass ? minusThree.lowerHz : minusThree.upperHz;
    ASSERT_TRUE(f3dbHz) << filter.name;
    for (double ratio : {filter.design.cutoffPowerRatio, 1.0, 1.5, 2.5, 4.0}) {
      const PassbandEdges whole = EdgesAtPowerRatio(*transfer, ratio);
      const auto expected = highPass ? whole.lowerHz : whole.upperHz;
      for (double guess : {1.0, 0.3, 0.9, 1.1, 5.0}) {
        const auto near =
            EdgeAtPowerRatioNear(*transfer, ratio, highPass, guess * *f3dbHz);
        ASSERT_EQ(near.has_value(), expected.has_value())
            << filter.name << " at " << ratio << " from " << guess;
        if (!expected) continue;
        // Two paths to a root of a tenth-order polynomial: 1e-12 apart at
        // the 0 dB level of a 3 dB ripple.
        EXPECT_NEAR(*near / *expected, 1, 1e-9)
            << filter.name << " at " << ratio << " from " << guess;
      }
    }
  }
}

// Boards drawn as the spread draws them, each searched for near the
// nominal parts' edge: where a high-Q section is far enough off, the gain
// dips below the level well inside the passband and its peak nearly
// touches it again near the nominal edge, and the search must still find
// the last crossing, not stop at the peak.
TEST(CascadeYieldTest, TheCrossingNearTheNominalEdgeHoldsForBoardsFarOff) {
  Xoshiro256StarStar random(12345);
  const auto unit = [&random] { return random.NextUnit(); };
  for (CascadeCase filter : EveryCascade(kCutoffHz, {0.5, 3.0})) {
    if (filter.shape.order < 8) continue;
    const bool highPass = filter.kind == FilterKind::kHighPass;
    const double ratio = filter.design.cutoffPowerRatio;
    const auto nominal =
        CascadeTransferFunction(filter.design.chosen, std::nullopt);
    ASSERT_TRUE(nominal) << filter.name;
    const PassbandEdges edges = EdgesAtPowerRatio(*nominal, ratio);
    const double nominalHz = *(highPass ? edges.lowerHz : edges.upperHz);
    for (int board = 0; board < 50; ++board) {
      CascadeParts parts = filter.design.chosen;
      for (SectionParts& section : parts) {
        for (double& ohms : section.resistorsOhms) ohms *= 0.98 + 0.04 * unit();
        for (double& farads : section.capacitorsFarads) {
          farads *= 0.9 + 0.2 * unit();
        }
      }
      const auto transfer = CascadeTransferFunction(parts, std::nullopt);
      ASSERT_TRUE(transfer) << filter.name;
      for (double level : {ratio, kMinusThreeDbPowerRatio}) {
        const PassbandEdges whole = EdgesAtPowerRatio(*transfer, level);
        const auto expected = highPass ? whole.lowerHz : whole.upperHz;
        const auto near =
            EdgeAtPowerRatioNear(*transfer, level, highPass, nominalHz);
        ASSERT_EQ(near.has_value(), expected.has_value())
            << filter.name << " board " << board;
        if (expected) {
          EXPECT_NEAR(*near / *expected, 1, 1e-9)
              << filter.name << " board " << board << " at " << level;
        }
      }
    }
  }
}

// The board of a yield whose band is 0.1 % wide around ngspice's crossing of
// the family's level is in it: the yield measures that crossing.
TEST(CascadeYieldTest, TheYieldsCutoffIsNgspicesCrossingOfTheFamilysLevel) {
  if (!testing::NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  std::vector<CascadeCase> boards;
  for (CascadeCase filter : EveryCascade(kCutoffHz, {0.5, 1.0, 3.0})) {
    const FilterShape& shape = filter.shape;
    const bool chosen =
        (shape.family == FilterFamily::kChebyshev &&
         (shape.order == 3 || shape.order == 4 || shape.order == 7)) ||
        (shape.family == FilterFamily::kLinkwitzRiley &&
         (shape.order == 4 || shape.order == 8));
    if (!chosen) continue;
    // Off its ideal values, as a board's nominal parts are.
    filter.design.chosen.front().resistorsOhms[0] *= 1.013;
    filter.design.chosen.back().capacitorsFarads[1] *= 0.97;
    boards.push_back(filter);
  }
  ASSERT_EQ(boards.size(), 2u * (3 * 3 + 2));
  std::vector<std::string> netlists;
  for (const CascadeCase& board : boards) {
    netlists.push_back(std::get<std::string>(
        CascadeSpiceNetlist({"kelvanor " + board.name, board.design.chosen,
                             std::nullopt, board.design.cutoffPowerRatio})));
  }
  testing::SimulatorDirectory directory;
  const auto runs = directory.Simulate(netlists);
  ASSERT_EQ(runs.size(), boards.size());
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const CascadeCase& board = boards[i];
    const auto crossing = runs[i].measured.find("cutoff");
    ASSERT_NE(crossing, runs[i].measured.end()) << board.name;
    SpreadSettings settings;
    settings.trials = 1;
    settings.capacitorTolerancePercent = 0;
    settings.yieldBand =
        YieldBand{0.1, crossing->second, board.design.cutoffPowerRatio};
    const auto spread = CascadeSpreadOf(board.design.chosen, 0, settings);
    ASSERT_TRUE(std::holds_alternative<ToleranceSpread>(spread)) << board.name;
    EXPECT_EQ(std::get<ToleranceSpread>(spread).yield->inSpec, 1)
        << board.name << ": ngspice's crossing at " << crossing->second
        << " Hz";
  }
}

}  // namespace
}  // namespace kelvanor
