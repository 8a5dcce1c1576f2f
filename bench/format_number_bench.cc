#include <benchmark/benchmark.h>

#include <array>

#include "results/number_format.h"

namespace kelvanor {
namespace {

// Values of every form a panel shows: whole, fraction, thousandths through
// the single-precision factor, exponent form, and the smallest float, whose
// exact decimal expansion is the longest.
constexpr std::array<float, 6> kPanelValues = {470.0f,      0.056f,  680.00006f,
                                               22100000.0f, 1.5e-7f, 1.4e-45f};

void BM_FormatNumber(benchmark::State& state) {
  const float value = kPanelValues[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatNumber(value));
  }
  state.SetLabel(FormatNumber(value));
}
BENCHMARK(BM_FormatNumber)->DenseRange(0, kPanelValues.size() - 1);

}  // namespace
}  // namespace kelvanor
