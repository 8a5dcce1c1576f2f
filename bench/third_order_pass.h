#pragma once

#include <benchmark/benchmark.h>

#include <optional>

#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"

namespace kelvanor::bench {

// Gives `console` the console font and the standard-value files of the
// build tree, as the program does at start. Marks `state` skipped and
// returns false when the font cannot be read.
bool PrepareProgram(benchmark::State& state, TextConsole& console);

// A fresh console reading from `keys` and the replies of one pass queued:
// cutoff, tolerance and the Enter that leaves the results panel.
void StartThirdOrderPass(TextConsole& console, HeadlessFrontEnd& keys);

// The stages of a third-order pass, parameter entry to the results panel,
// with the value files loaded once beforehand. Returns false, and marks `state`
// failed, when the program ended instead or the pass did not use every key it
// was given.
bool RunThirdOrderPass(benchmark::State& state, TextConsole& console,
                       const HeadlessFrontEnd& keys);

// The schematic and results screen of that pass, for the benchmarks of
// showing it; nothing, with `state` marked, when the pass did not get there.
std::optional<ScreenModel> ThirdOrderResultsScreen(benchmark::State& state);

}  // namespace kelvanor::bench
