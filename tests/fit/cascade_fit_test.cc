#include "fit/cascade_fit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "analysis/cascade_analysis.h"
#include "synthesis/filter_synthesis.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

const StandardValueFile& Series(const LoadedValueFile& file) {
  return std::get<StandardValueFile>(file);
}

FittedCascade Fit(const FilterShape& shape, FilterKind kind, double cutoffHz,
                  float tolerancePercent, const PartWindows& windows = {}) {
  const auto targets = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, kind, cutoffHz));
  const ValueFiles& files = testing::ShippedValueFiles();
  auto fitted = FitCascade(targets, {cutoffHz, CutoffPowerRatio(shape)},
                           Series(files.Resistors(tolerancePercent)),
                           Series(files.Capacitors()), windows);
  EXPECT_TRUE(std::holds_alternative<FittedCascade>(fitted))
      << std::get<DesignFault>(fitted).message;
  return std::get<FittedCascade>(std::move(fitted));
}

double CutoffErrorPercent(const FilterShape& shape, FilterKind kind,
                          double cutoffHz, const FittedCascade& fitted) {
  const auto targets = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, kind, cutoffHz));
  const CascadeDesignParts design{cutoffHz,
                                  CutoffPowerRatio(shape),
                                  shape.rippleDb.has_value(),
                                  1,
                                  targets,
                                  fitted.ideal,
                                  fitted.chosen};
  const auto analysis = AnalyseCascadeDesign(design, {{}, {0}});
  EXPECT_TRUE(std::holds_alternative<CascadeAnalysis>(analysis))
      << std::get<AnalysisFault>(analysis).reason;
  return std::get<CascadeAnalysis>(analysis).chosen.cutoffErrorPercent;
}

// Best-fit E96 parts of every family whose sections have Q up to 2 land
// within 1 % of the cutoff, across five decades, both kinds. (A Chebyshev
// ripple of 0.1 dB is left out: its band's edge moves 1 % for a few
// hundredths of a dB, and E96 steps of its second order's two resistors
// miss it by up to 1.9 %.)
TEST(CascadeFit, LowQCascadesLandWithinOnePercentWithE96) {
  std::vector<FilterShape> shapes;
  for (int order = 1; order <= 10; ++order) {
    shapes.push_back({FilterFamily::kButterworth, order, std::nullopt});
    shapes.push_back({FilterFamily::kBessel, order, std::nullopt});
    shapes.push_back({FilterFamily::kLinkwitzRiley, order, std::nullopt});
    for (double ripple : {0.5, 1.0, 3.0}) {
      shapes.push_back({FilterFamily::kChebyshev, order, ripple});
    }
  }
  int designs = 0;
  for (const FilterShape& shape : shapes) {
    if (CheckShape(shape)) continue;
    const auto prototype =
        std::get<std::vector<PrototypeSection>>(PrototypeSections(shape));
    if (std::any_of(prototype.begin(), prototype.end(),
                    [](const auto& s) { return s.q.value_or(0) > 2; })) {
      continue;
    }
    for (FilterKind kind : {FilterKind::kHighPass, FilterKind::kLowPass}) {
      for (double cutoffHz : {12.0, 330.0, 1000.0, 47e3, 210e3}) {
        const FittedCascade fitted = Fit(shape, kind, cutoffHz, 1);
        EXPECT_LT(std::fabs(CutoffErrorPercent(shape, kind, cutoffHz, fitted)),
                  1)
            << FamilyName(shape.family) << " " << shape.order << " "
            << KindName(kind) << " " << cutoffHz << " Hz";
        ++designs;
      }
    }
  }
  EXPECT_EQ(designs, 280);
}

// The follower's feedback resistor mirrors the DC resistance at its input:
// the resistor to ground of a high-pass, the series pair of a low-pass.
TEST(CascadeFit, FeedbackMirrorsTheInputsDcResistance) {
  const FittedCascade low = Fit({FilterFamily::kBessel, 5, std::nullopt},
                                FilterKind::kLowPass, 1000, 1);
  ASSERT_EQ(low.chosen.size(), 3u);
  for (const SectionParts& section : low.chosen) {
    const auto& r = section.resistorsOhms;
    const double dc = IsSecondOrder(section.kind) ? r[0] + r[1] : r[0];
    EXPECT_NEAR(section.feedbackOhms / dc, 1, 0.02);
  }
  const FittedCascade high = Fit({FilterFamily::kButterworth, 4, std::nullopt},
                                 FilterKind::kHighPass, 1000, 1);
  for (const SectionParts& section : high.chosen) {
    EXPECT_NEAR(section.feedbackOhms / section.resistorsOhms[1], 1, 0.02);
  }
}

// A tenth-order Chebyshev of 3 dB ends with a section of Q 35.8: its ratio
// 4 Q^2 is beyond the default resistor window's 100, so it is designed on
// widened windows and says so.
TEST(CascadeFit, VeryHighQIsDesignedOnWidenedWindowsWithAWarning) {
  const FittedCascade fitted =
      Fit({FilterFamily::kChebyshev, 10, 3.0}, FilterKind::kHighPass, 1000, 1);
  ASSERT_EQ(fitted.chosen.size(), 5u);
  EXPECT_THAT(fitted.warnings,
              ::testing::Contains(
                  "section 5: resistor ceiling 100 kΩ passed (634 kΩ): Q = "
                  "35.8 needs parts in the ratio 4 Q² = 5140, which the "
                  "windows do not hold at f0 = 1.01 kHz"));
  const SectionParts& last = fitted.chosen.back();
  EXPECT_GT(last.resistorsOhms[1] / last.resistorsOhms[0], 100);
}

}  // namespace
}  // namespace kelvanor
