/*
 * Runs whole designs, ideal parts next to chosen ones, through the analysis and checks the
 * summary, the op-amp limits, the optional spread and the fault messages. Parts come from the
 * formula helpers for a given cutoff, and expected values are either worked out beside the check
 * or fixed as numbers with a tolerance. A helper unwraps the result and reports the fault's reason
 * if there is one.
 */
#include "analysis/design_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design_formulas.h"

namespace kelvanor {
namespace {

using testing::Formula;
using testing::IdealParts;
using testing::RoundedToSeries;

// The default settings keep the default op-amp and ask for zero trials, which leaves the spread
// out.
DesignAnalysis Analysed(const DesignParts& design,
                        const AnalysisSettings& settings = {{}, {0}}) {
  auto result = AnalyseDesign(design, settings);
  if (auto* fault = std::get_if<AnalysisFault>(&result)) {
    // This puts the reason in the test log before std::get below throws on the fault.
    ADD_FAILURE() << fault->reason;
  }
  return std::get<DesignAnalysis>(std::move(result));
}

// The ideal parts also stand as the chosen ones, so rounding plays no part; the 1 is the resistor
// tolerance in percent.
DesignParts IdealDesign(Formula formula, double cutoffHz) {
  const CircuitParts ideal = IdealParts(formula, cutoffHz);
  return {cutoffHz, 1, ideal, ideal};
}

// What ngspice shows of the shipped third order: -3 dB at 441 Hz for
// 1 kHz, 15.9 dB above the Butterworth response at half the cutoff, all
// three poles at 0.325 x the cutoff with the pair at Q 0.707.
TEST(DesignAnalysisTest, ShippedThirdOrderMissesItsCutoff) {
  const DesignSummary summary =
      Analysed(IdealDesign(Formula::kThirdOrderShipped, 1000)).summary;
  EXPECT_NEAR(summary.ideal.f3dbHz, 441, 0.5);
  EXPECT_NEAR(summary.ideal.butterworthDeviationDb[0], 15.9, 0.05);
  ASSERT_EQ(summary.ideal.sections.size(), 2u);
  for (const Section& section : summary.ideal.sections) {
    EXPECT_NEAR(section.f0Hz / 1000, 0.325, 0.0005);
  }
  // The pair comes second, after the first-order section, and only a pair has a Q to read.
  EXPECT_NEAR(*summary.ideal.sections[1].q, std::sqrt(0.5), 1e-6);
}

// Every order's ideal parts meet the cutoff but for 0.159 standing for
// 1 / (2 pi): +0.1 %, and the Butterworth response within hundredths of a
// dB (the mended third order included).
TEST(DesignAnalysisTest, IdealPartsAreButterworthAtTheirCutoff) {
  for (Formula formula : {Formula::kFirstOrder, Formula::kSecondOrder,
                          Formula::kThirdOrderMended}) {
    for (double cutoff : {1.0, 1e3, 2e7, 36e6}) {
      const CircuitSummary ideal =
          Analysed(IdealDesign(formula, cutoff)).summary.ideal;
      // With RC = 0.159 / cutoff the corner lies at 1 / (2 pi 0.159) = 1.000974 times the cutoff.
      EXPECT_NEAR(ideal.f3dbErrorPercent, 0.0974, 0.0005) << cutoff;
      // The shift lowers the gain at the cutoff most in third order, to about -3.023 dB, still
      // within the tolerance.
      EXPECT_NEAR(ideal.gainAtCutoffDb, -3.01, 0.02) << cutoff;
      for (double deviation : ideal.butterworthDeviationDb) {
        // The steepest slope is 60 dB a decade in third order, and the shift is 0.000423 decades,
        // so the deviation stays below about 0.0254 dB.
        EXPECT_LT(std::fabs(deviation), 0.03) << cutoff;
      }
    }
  }
}

TEST(DesignAnalysisTest, ChosenPartsAreAnalysedOnTheirOwn) {
  const CircuitParts ideal = IdealParts(Formula::kSecondOrder, 1000);
  const CircuitParts chosen = RoundedToSeries(ideal, 10);
  const DesignSummary summary = Analysed({1000, 10, ideal, chosen}).summary;
  // C 128.49 nF goes to 120 nF, R1 875 to 820, R2 1750 to 1800.
  const double f0 =
      1 / (2 * std::numbers::pi * 1.2e-7 * std::sqrt(820.0 * 1800));
  // Both capacitors are 120 nF, so their geometric mean is that value, and f0 comes to about 1092
  // Hz. Matching it shows that the chosen summary is not built from the ideal parts.
  EXPECT_NEAR(summary.chosen.sections[0].f0Hz / f0, 1, 1e-12);
  EXPECT_NE(summary.chosen.f3dbHz, summary.ideal.f3dbHz);
}

// The single-pole op-amp makes a band-pass; its warnings.
TEST(DesignAnalysisTest, OpAmpLimitsAndTheirWarnings) {
  struct Case {
    Formula formula;
    double cutoffHz;
    const char* warning;  // nullptr: none
  };
  // The default op-amp has a 1 MHz gain-bandwidth, so a 1 kHz cutoff leaves about three decades
  // and no warning. A first-order corner at 500 kHz peaks at a power gain of about 1 / (1 + 0.5)^2
  // = 0.44, below one half, so no edge exists. In the third case two findings are joined by a
  // semicolon.
  const Case cases[] = {
      {Formula::kSecondOrder, 1000, nullptr},
      {Formula::kFirstOrder, 1e5,
       "passband under one decade (0.99, up to 990 KHz)"},
      {Formula::kThirdOrderMended, 1e5,
       "passband under one decade (0.62, up to 439 KHz); the op-amp moves "
       "the -3 dB point by +5.4 %"},
      {Formula::kFirstOrder, 5e5,
       "no passband: with a 1 MHz gain-bandwidth the gain never reaches "
       "-3 dB"},
  };
  for (const Case& c : cases) {
    const OpAmpLimits limits =
        Analysed(IdealDesign(c.formula, c.cutoffHz)).summary.opAmp;
    EXPECT_EQ(limits.opAmp, SinglePoleOpAmp{});
    if (c.warning) {
      // A missing warning shows up as "none" in the mismatch instead of an empty optional being
      // read.
      EXPECT_EQ(limits.warning.value_or("none"), c.warning);
    } else {
      // The message is evaluated only when the expectation fails, and then the warning is set.
      EXPECT_FALSE(limits.warning) << *limits.warning;
    }
    // Edges come as a pair or not at all; the 500 kHz case has neither, and its passband width is
    // not read.
    EXPECT_EQ(limits.lowerF3dbHz.has_value(), limits.upperF3dbHz.has_value());
    if (limits.lowerF3dbHz) {
      EXPECT_NEAR(*limits.passbandDecades,
                  std::log10(*limits.upperF3dbHz / *limits.lowerF3dbHz), 1e-12);
    }
  }
}

TEST(DesignAnalysisTest, TheSpreadOnlyWhenTrialsAreAsked) {
  const DesignParts design = IdealDesign(Formula::kFirstOrder, 1000);
  EXPECT_FALSE(Analysed(design).spread);
  // Only the number of trials is given, so the seed must come out as the default.
  const DesignAnalysis analysis = Analysed(design, {{}, {100}});
  ASSERT_TRUE(analysis.spread);
  EXPECT_EQ(analysis.spread->trials, 100);
  EXPECT_EQ(analysis.spread->seed, kDefaultSpreadSeed);
}

TEST(DesignAnalysisTest, EveryBadInputIsAFault) {
  const CircuitParts good = IdealParts(Formula::kSecondOrder, 1000);
  // One bad part serves twice, as ideal and as chosen, to show that the message names the right
  // set.
  CircuitParts zeroC2 = good;
  zeroC2.capacitorsFarads[1] = 0;
  struct Case {
    DesignParts design;
    AnalysisSettings settings;
    const char* reason;
  };
  // A tolerance of exactly 100 % is already refused, since it would let a part reach zero. Zero
  // trials means no spread, as in the helper's default, but a negative count is a fault.
  const Case cases[] = {
      {{0, 1, good, good},
       {},
       "the requested cutoff is not a positive finite frequency"},
      {{std::nan(""), 1, good, good},
       {},
       "the requested cutoff is not a positive finite frequency"},
      {{1000, 1, IdealParts(Formula::kFirstOrder, 1000), good},
       {},
       "the ideal and the chosen parts are of two orders"},
      {{1000, 1, zeroC2, good}, {}, "ideal C2 is 0 F"},
      {{1000, 1, good, zeroC2}, {}, "chosen C2 is 0 F"},
      {{1000, 1, good, good},
       {{1e6, -1}, {}},
       "the op-amp's open-loop gain is not a positive finite number"},
      {{1000, 100, good, good},
       {},
       "the resistor tolerance 100 % is not from 0 to under 100 %"},
      {{1000, 1, good, good},
       {{}, {2000, 1, HUGE_VAL}},
       "the capacitor tolerance inf % is not from 0 to under 100 %"},
      {{1000, 1, good, good},
       {{}, {-5}},
       "the number of trials -5 is not from 1 to 10000000"},
  };
  for (const Case& c : cases) {
    const auto result = AnalyseDesign(c.design, c.settings);
    ASSERT_TRUE(std::holds_alternative<AnalysisFault>(result)) << c.reason;
    EXPECT_EQ(std::get<AnalysisFault>(result).reason, c.reason);
  }
}

}  // namespace
}  // namespace kelvanor
