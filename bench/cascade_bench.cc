#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "analysis/cascade_analysis.h"
#include "fit/cascade_fit.h"
#include "synthesis/filter_synthesis.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr double kCutoffHz = 1000;

const ValueFiles& CascadeValueFiles() {
  static const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  return files;
}

struct Series {
  const StandardValueFile* resistors = nullptr;
  const StandardValueFile* capacitors = nullptr;
};

Series OnePercentSeries() {
  const ValueFiles& files = CascadeValueFiles();
  return {std::get_if<StandardValueFile>(&files.Resistors(1)),
          std::get_if<StandardValueFile>(&files.Capacitors())};
}

// From the family's formulas to the analysed parts: the sections, the best
// fit of each with the cascade's last pass, and the analysis.
std::variant<CascadeAnalysis, AnalysisFault> DesignAndAnalyse(
    const FilterShape& shape, FilterKind kind, const Series& series,
    const AnalysisSettings& settings) {
  const auto targets = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, kind, kCutoffHz));
  auto fitted = FitCascade(targets, {kCutoffHz, CutoffPowerRatio(shape)},
                           *series.resistors, *series.capacitors, {});
  auto& cascade = std::get<FittedCascade>(fitted);
  return AnalyseCascadeDesign(
      {kCutoffHz, CutoffPowerRatio(shape), shape.rippleDb.has_value(), 1,
       targets, std::move(cascade.ideal), std::move(cascade.chosen)},
      settings);
}

// A tenth-order Butterworth high-pass (0) or low-pass (1), designed and
// analysed without the Monte-Carlo.
void BM_TenthOrderCascadeDesign(benchmark::State& state) {
  const Series series = OnePercentSeries();
  if (series.resistors == nullptr || series.capacitors == nullptr) {
    state.SkipWithError("the value files of the build tree did not load");
    return;
  }
  const FilterShape shape{FilterFamily::kButterworth, 10, std::nullopt};
  const FilterKind kind =
      state.range(0) == 0 ? FilterKind::kHighPass : FilterKind::kLowPass;
  for (auto _ : state) {
    auto analysis = DesignAndAnalyse(shape, kind, series, {{}, {0}});
    benchmark::DoNotOptimize(analysis);
  }
  state.SetLabel("Butterworth " + std::string(KindName(kind)) +
                 ", order 10, 1000 Hz, E96 + E12");
}
BENCHMARK(BM_TenthOrderCascadeDesign)->Arg(0)->Arg(1);

// The best-fit parts of a tenth-order low-pass of `shape`'s family.
CascadeParts TenthOrderLowPassParts(const FilterShape& shape,
                                    const Series& series) {
  const auto targets = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, FilterKind::kLowPass, kCutoffHz));
  return std::get<FittedCascade>(
             FitCascade(targets, {kCutoffHz, CutoffPowerRatio(shape)},
                        *series.resistors, *series.capacitors, {}))
      .chosen;
}

// The spread of the same design's parts: 2000 trials and the worst case.
void BM_TenthOrderCascadeSpread(benchmark::State& state) {
  const Series series = OnePercentSeries();
  if (series.resistors == nullptr || series.capacitors == nullptr) {
    state.SkipWithError("the value files of the build tree did not load");
    return;
  }
  const CascadeParts chosen = TenthOrderLowPassParts(
      {FilterFamily::kButterworth, 10, std::nullopt}, series);
  for (auto _ : state) {
    auto spread = CascadeSpreadOf(chosen, 1, {2000, 1, 5});
    benchmark::DoNotOptimize(spread);
  }
  state.SetLabel("order 10, 2000 trials, 1 % R, 5 % C");
}
BENCHMARK(BM_TenthOrderCascadeSpread)->Unit(benchmark::kMillisecond);

// The same spread of a Chebyshev low-pass with its yield, whose trials are
// measured at the ripple band's edge as well as at -3 dB.
void BM_TenthOrderChebyshevYield(benchmark::State& state) {
  const Series series = OnePercentSeries();
  if (series.resistors == nullptr || series.capacitors == nullptr) {
    state.SkipWithError("the value files of the build tree did not load");
    return;
  }
  const FilterShape shape{FilterFamily::kChebyshev, 10, 0.5};
  const CascadeParts chosen = TenthOrderLowPassParts(shape, series);
  const SpreadSettings settings{
      2000, 1, 5, SpreadDistribution::kUniform,
      YieldBand{2, kCutoffHz, CutoffPowerRatio(shape)}};
  for (auto _ : state) {
    auto spread = CascadeSpreadOf(chosen, 1, settings);
    benchmark::DoNotOptimize(spread);
  }
  state.SetLabel("Chebyshev 0.5 dB, order 10, 2000 trials, +-2 % yield");
}
BENCHMARK(BM_TenthOrderChebyshevYield)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
