#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "quiet_process.h"

namespace kelvanor::bench {
namespace {

// Whole processes, started and waited for, as a script that designs one
// filter at a time runs them; real time.
void RunProcesses(benchmark::State& state,
                  const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    if (!RunQuietly(arguments)) {
      state.SkipWithError((arguments[0] + " did not run").c_str());
      break;
    }
  }
}

// The program built here: one third-order design for 1 kHz, its analysis
// without the Monte-Carlo, printed as text.
void BM_DesignProcess(benchmark::State& state) {
  RunProcesses(state, {KELVANOR_PROGRAM, "design", "--order", "3", "--cutoff",
                       "1k", "--trials", "0"});
  state.SetLabel("kelvanor design --order 3 --cutoff 1k --trials 0");
}
BENCHMARK(BM_DesignProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// A C++ program that links only libstdc++, libpng and zlib
// (baseline_process.cc): what any process of the program's kind costs.
void BM_BaselineProcess(benchmark::State& state) {
  RunProcesses(state, {KELVANOR_BASELINE_PROGRAM});
  state.SetLabel("libstdc++, libpng and zlib only");
}
BENCHMARK(BM_BaselineProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvanor::bench
