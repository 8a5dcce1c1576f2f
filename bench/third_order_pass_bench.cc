#include <benchmark/benchmark.h>

#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "third_order_pass.h"

namespace kelvanor::bench {
namespace {

// One whole third-order pass as the user sees it, from the parameter screen
// to the Enter at the results panel, with the real files and font. Queuing
// the keys and the fresh console stay outside the measured time.
void BM_ThirdOrderPass(benchmark::State& state) {
  TextConsole console;
  if (!PrepareProgram(state, console)) return;
  HeadlessFrontEnd keys;
  for (auto _ : state) {
    state.PauseTiming();
    StartThirdOrderPass(console, keys);
    state.ResumeTiming();
    if (!RunThirdOrderPass(state, console, keys)) break;
    benchmark::DoNotOptimize(console.screen().framebuffer().pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("1000 Hz, 1 %");
}
BENCHMARK(BM_ThirdOrderPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
