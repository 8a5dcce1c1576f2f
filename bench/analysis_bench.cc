#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/design_analysis.h"
#include "export/spice_netlist.h"
#include "quiet_process.h"

namespace kelvanor::bench {
namespace {

// A third-order design for 1 kHz with 1 % resistors: the mended formulas'
// ideal parts and standard values near them (E96, E12 capacitors).
DesignParts ThirdOrderDesign() {
  const double c = 9.0857142e-8;
  return {
      1000, 1, CircuitParts{3, {1750, 1750, 875, 3500, 3500}, {c, c, c}},
      CircuitParts{3, {1740, 1740, 866, 3480, 3480}, {8.2e-8, 8.2e-8, 8.2e-8}}};
}

constexpr const char* kLabel = "third order, 1 kHz, 1 %";

// Everything of one design but the Monte-Carlo: the ideal and the chosen
// parts with ideal op-amps, the chosen parts with the single-pole op-amp,
// their -3 dB points, sections, Butterworth deviations and warnings.
void BM_DesignAnalysis(benchmark::State& state) {
  const DesignParts design = ThirdOrderDesign();
  const AnalysisSettings settings{{}, {0}};
  for (auto _ : state) {
    auto analysis = AnalyseDesign(design, settings);
    benchmark::DoNotOptimize(analysis);
  }
  state.SetLabel(kLabel);
}
BENCHMARK(BM_DesignAnalysis);

// One ngspice run of the chosen circuit with the single-pole op-amp, the
// netlist as the writer gives it: what the analysis stands in for.
void BM_NgspiceRun(benchmark::State& state) {
  const auto netlist =
      SpiceNetlist(ThirdOrderDesign().chosen, SinglePoleOpAmp{});
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kelvanor-bench-" + std::to_string(getpid()) + ".cir");
  std::ofstream(path) << std::get<std::string>(netlist);
  for (auto _ : state) {
    if (!RunQuietly({"ngspice", "-b", "-n", path.string()})) {
      state.SkipWithError("ngspice did not run (scripts/setup.sh installs it)");
      break;
    }
  }
  std::filesystem::remove(path);
  state.SetLabel(kLabel);
}
BENCHMARK(BM_NgspiceRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tolerance spread with its defaults: 2000 trials and the corners.
void BM_ToleranceSpread(benchmark::State& state) {
  const DesignParts design = ThirdOrderDesign();
  for (auto _ : state) {
    auto spread = SpreadOf(design.chosen, design.resistorTolerancePercent, {});
    benchmark::DoNotOptimize(spread);
  }
  state.SetLabel("2000 trials, 64 corners");
}
BENCHMARK(BM_ToleranceSpread)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
