#include <benchmark/benchmark.h>

#include <string>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/symbol_screen.h"
#include "third_order_pass.h"

namespace kelvanor::bench {
namespace {

// The terminal front end's work for one redraw of the schematic screen: every
// one of its cells turned into a character and colours, braille for the
// drawing and plain characters for the panel texts; at scale 1 (80 x 30
// cells) and at scale 2 (160 x 60).
void BM_TerminalScreenCells(benchmark::State& state) {
  const std::optional<ScreenModel> results = ThirdOrderResultsScreen(state);
  if (!results) return;
  const ScreenModel& screen = *results;
  const int scale = static_cast<int>(state.range(0));
  const TerminalSize size{kTextColumns * scale, kGraphicsRows * scale};
  const SymbolLayout layout = *LayoutSymbols(screen, size);

  for (auto _ : state) {
    SymbolScreen shown = DrawSymbols(screen, layout);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations() * size.columns * size.rows);
  state.SetLabel(std::to_string(size.columns) + " x " +
                 std::to_string(size.rows) + " cells");
}
BENCHMARK(BM_TerminalScreenCells)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
