#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "design/filter_design.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr float kCutoffHz = 1000;

const ValueFiles& BuildTreeValueFiles() {
  static const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  return files;
}

// One whole design in memory: the ideal parts of the order of `state` and
// each rounded in the 1 % series (the longest) and the capacitor series.
void BM_DesignFilter(benchmark::State& state) {
  const DesignRequest request{static_cast<FilterOrder>(state.range(0)),
                              kCutoffHz, 1};
  const ValueFiles& files = BuildTreeValueFiles();
  auto designed = DesignFilter(request, files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    state.SkipWithError((fault->message + " at " + fault->place).c_str());
    return;
  }
  for (auto _ : state) {
    designed = DesignFilter(request, files);
    benchmark::DoNotOptimize(designed);
    benchmark::ClobberMemory();
  }
  state.SetLabel("order " + std::to_string(state.range(0)) +
                 ", 1000 Hz, 1RESARY.DAT + CAPTRARY.DAT");
}
BENCHMARK(BM_DesignFilter)->Arg(1)->Arg(2)->Arg(3);

// Reading the four files once, as the program does at start.
void BM_LoadValueFiles(benchmark::State& state) {
  for (auto _ : state) {
    const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
    benchmark::DoNotOptimize(&files);
  }
  state.SetLabel("the four files of the build tree");
}
BENCHMARK(BM_LoadValueFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
