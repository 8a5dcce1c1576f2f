#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <variant>

#include "fit/classic_fit.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr double kCutoffHz = 1000;

const ValueFiles& BuildTreeValueFiles() {
  static const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  return files;
}

// One best-fit design of the order of `state`, its whole search in the 1 %
// series (the longest) and the capacitor series in the default windows.
void BM_FitClassicCircuit(benchmark::State& state) {
  const ValueFiles& files = BuildTreeValueFiles();
  const auto* resistors = std::get_if<StandardValueFile>(&files.Resistors(1));
  const auto* capacitors = std::get_if<StandardValueFile>(&files.Capacitors());
  if (resistors == nullptr || capacitors == nullptr) {
    state.SkipWithError("the value files of the build tree did not load");
    return;
  }
  const int order = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto fitted =
        FitClassicCircuit(order, kCutoffHz, *resistors, *capacitors, {});
    benchmark::DoNotOptimize(fitted);
  }
  state.SetLabel("order " + std::to_string(order) +
                 ", 1000 Hz, 1RESARY.DAT + CAPTRARY.DAT");
}
BENCHMARK(BM_FitClassicCircuit)->Arg(1)->Arg(2)->Arg(3);

// The widest search of one section: a Sallen-Key low-pass, every capacitor
// pair of ratio 4 Q^2 or more.
void BM_ChooseLowPassSection(benchmark::State& state) {
  const ValueFiles& files = BuildTreeValueFiles();
  const auto* resistors = std::get_if<StandardValueFile>(&files.Resistors(1));
  const auto* capacitors = std::get_if<StandardValueFile>(&files.Capacitors());
  if (resistors == nullptr || capacitors == nullptr) {
    state.SkipWithError("the value files of the build tree did not load");
    return;
  }
  const SectionTarget target{SectionKind::kSallenKeyLowPass, kCutoffHz,
                             std::sqrt(0.5)};
  for (auto _ : state) {
    auto chosen = ChooseSectionParts(target, *resistors, *capacitors, {});
    benchmark::DoNotOptimize(chosen);
  }
  state.SetLabel("Q 0.707, 1000 Hz, 1RESARY.DAT + CAPTRARY.DAT");
}
BENCHMARK(BM_ChooseLowPassSection);

}  // namespace
}  // namespace kelvanor::bench
