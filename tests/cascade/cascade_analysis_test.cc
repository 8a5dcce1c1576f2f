/*
 * Checks the analysis of cascades against results known in closed form. Most designs come from
 * EveryCascade, whose ideal parts hit their targets exactly, so a deviation beyond the tolerances
 * points to the analysis or the synthesis rather than to rounded parts. One test compares two
 * routes to the same transfer function, and the last spoils one property of a valid design at a
 * time and expects the matching reason.
 */
#include "analysis/cascade_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ideal_cascade.h"

namespace kelvanor {
namespace {

using testing::CascadeCase;
using testing::EveryCascade;

// Ideal parts meet the family's own response: the cutoff where it is
// defined, no deviation, the ripple asked for.
TEST(CascadeAnalysis, IdealPartsMeetTheirFamily) {
  for (const CascadeCase& c : EveryCascade(2500, {0.01, 0.5, 3.0})) {
    const auto result = AnalyseCascadeDesign(c.design, {{}, {0}});
    // The fault is fetched only when the assertion fails; on success std::get would throw.
    ASSERT_TRUE(std::holds_alternative<CascadeAnalysis>(result))
        << c.name << ": " << std::get<AnalysisFault>(result).reason;
    const CascadeSummary& ideal = std::get<CascadeAnalysis>(result).ideal;
    EXPECT_NEAR(ideal.cutoffErrorPercent, 0, 1e-8) << c.name;
    for (double deviation : ideal.deviationDb) {
      EXPECT_NEAR(deviation, 0, 1e-9) << c.name;
    }
    // Only the Chebyshev shapes of the table carry a ripple.
    if (c.shape.rippleDb) {
      ASSERT_TRUE(ideal.rippleDb) << c.name;
      EXPECT_NEAR(*ideal.rippleDb, *c.shape.rippleDb, 1e-6) << c.name;
    }
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(ideal.sections.size(), c.design.targets.size());
    for (std::size_t i = 0; i < ideal.sections.size(); ++i) {
      EXPECT_NEAR(ideal.sections[i].f0Hz / c.design.targets[i].f0Hz, 1, 1e-12);
    }
  }
}

// Textbook step responses: the second-order Butterworth overshoots by
// exp(-pi / sqrt(4 Q^2 - 1)) = 4.32 %, the first order never; a
// first-order low-pass settles to 1 % at ln(100) RC.
TEST(CascadeAnalysis, StepOfKnownShapes) {
  // Looks a shape up in the table, built without ripples and so without Chebyshev filters. It
  // returns a value, which rules out ASSERT macros inside it, so a missing case throws instead.
  const auto analyse = [](FilterShape shape, FilterKind kind) {
    for (const CascadeCase& c : EveryCascade(1000, {})) {
      if (c.shape == shape && c.kind == kind) {
        return std::get<CascadeAnalysis>(
            AnalyseCascadeDesign(c.design, {{}, {0}}));
      }
    }
    throw std::logic_error("no such case");
  };
  const auto second = analyse({FilterFamily::kButterworth, 2, std::nullopt},
                              FilterKind::kLowPass);
  // Q is 1/sqrt(2) here, so the root in the formula is 1 and exp(-pi) remains.
  EXPECT_NEAR(second.ideal.step.overshootPercent,
              100 * std::exp(-std::numbers::pi), 1e-3);
  const auto first = analyse({FilterFamily::kButterworth, 1, std::nullopt},
                             FilterKind::kLowPass);
  EXPECT_EQ(first.ideal.step.overshootPercent, 0);
  // The error exp(-t/RC) falls to 0.01 at t = ln(100) RC. With RC = 1/(2 pi 1000) = 159 us that is
  // about 733 us.
  EXPECT_NEAR(first.ideal.step.settlingTimeS,
              std::log(100) / (2 * std::numbers::pi * 1000), 1e-8);
  // A first-order high-pass decays from 1 to 0 and never goes below.
  const auto firstHigh = analyse({FilterFamily::kButterworth, 1, std::nullopt},
                                 FilterKind::kHighPass);
  EXPECT_EQ(firstHigh.ideal.step.overshootPercent, 0);
  EXPECT_NEAR(firstHigh.ideal.step.settlingTimeS,
              std::log(100) / (2 * std::numbers::pi * 1000), 1e-8);
}

// The three circuits as cascades give the same bits as before.
TEST(CascadeAnalysis, ClassicCircuitAsCascadeGivesTheSameEdges) {
  const CircuitParts third{
      3, {1780, 1780, 887, 3570, 3570}, {8.2e-8, 8.2e-8, 8.2e-8}};
  const auto circuit = CircuitTransferFunction(third, std::nullopt);
  const auto cascade = CascadeTransferFunction(CascadeOf(third), std::nullopt);
  ASSERT_TRUE(circuit && cascade);
  // Compared exactly, not with a tolerance: a change to the arithmetic of one route that alters
  // the rounding may fail here.
  EXPECT_EQ(MinusThreeDbEdges(*circuit).lowerHz,
            MinusThreeDbEdges(*cascade).lowerHz);
}

TEST(CascadeAnalysis, FaultsOfTheDesign) {
  // The table's first entry is the first-order Butterworth high-pass, a single section. Each fault
  // below is made in a fresh copy of its design.
  CascadeCase c = EveryCascade(1000, {}).front();
  CascadeDesignParts noCutoff = c.design;
  noCutoff.cutoffHz = 0;
  EXPECT_EQ(std::get<AnalysisFault>(AnalyseCascadeDesign(noCutoff)).reason,
            "the requested cutoff is not a positive finite frequency");
  CascadeDesignParts shortOne = c.design;
  shortOne.chosen.clear();
  EXPECT_EQ(std::get<AnalysisFault>(AnalyseCascadeDesign(shortOne)).reason,
            "the ideal and the chosen parts are not sections of the kinds of "
            "the filter's sections");
  CascadeDesignParts zero = c.design;
  zero.chosen[0].capacitorsFarads[0] = 0;
  EXPECT_EQ(std::get<AnalysisFault>(AnalyseCascadeDesign(zero)).reason,
            "chosen C1 is 0 F");
}

}  // namespace
}  // namespace kelvanor
