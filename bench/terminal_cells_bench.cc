#include <benchmark/benchmark.h>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "platform/headless/headless_front_end.h"
#include "platform/terminal/cell_look.h"
#include "third_order_pass.h"

namespace kelvanor::bench {
namespace {

// The terminal front end's work for one redraw of the schematic screen: every
// one of its 80 x 30 cells turned into a character and colours, braille for
// the drawing and plain characters for the panel texts.
void BM_TerminalScreenCells(benchmark::State& state) {
  TextConsole console;
  if (!PrepareProgram(state, console)) return;
  HeadlessFrontEnd keys;
  StartThirdOrderPass(console, keys);
  if (!RunThirdOrderPass(state, console, keys)) return;
  const ScreenModel& screen = console.screen();
  if (screen.mode() != ScreenMode::kGraphics) {
    state.SkipWithError("the pass left the graphics screen");
    return;
  }

  for (auto _ : state) {
    for (int row = 1; row <= screen.rows(); ++row) {
      for (int column = 1; column <= kTextColumns; ++column) {
        CellLook look = LookOfCell(screen, row, column);
        benchmark::DoNotOptimize(look);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * screen.rows() * kTextColumns);
  state.SetLabel("80 x 30 cells");
}
BENCHMARK(BM_TerminalScreenCells)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
