#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "shell/main_loop.h"
#include "third_order_pass.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

constexpr std::size_t kPasteBytes = 1024 * 1024;

// Where the paste lands: the keys that lead there from the start.
struct Prompt {
  const char* name;
  const char* way;
};
constexpr std::array<Prompt, 3> kPrompts = {{
    {"main menu", "\n"},
    {"cutoff prompt", "\n1\n"},
    {"results screen", "\n1\n1000\n5\n"},
}};

// The whole program through the headless front end, from the title to the
// end of its keys: the way to a prompt, then 1 MiB of "7" pasted there and
// Enter. What the screen model and the console do for each key, without a
// display; the keys' script is made outside the measured time.
void BM_PasteOneMiB(benchmark::State& state) {
  TextConsole console;
  if (!PrepareProgram(state, console)) return;
  const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  const LoadedOpAmpTable opAmps =
      LoadOpAmpTable(std::filesystem::path(KELVANOR_DATA_BUILD_DIR) /
                     std::string(kOpAmpTableFile));
  const Prompt& prompt = kPrompts[static_cast<std::size_t>(state.range(0))];
  const std::string script =
      std::string(prompt.way) + std::string(kPasteBytes, '7') + "\n";
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessFrontEnd keys;
    keys.Press(*KeyScript::Of(script));
    console.Reset(&keys);
    state.ResumeTiming();
    try {
      RunProgram(console, files, opAmps);
    } catch (const ProgramEnd& end) {
      if (end.exitStatus != kExitEndOfInput) {
        state.SkipWithError(("the program ended: " + end.message).c_str());
        break;
      }
    }
    if (keys.keysRead() < static_cast<int>(kPasteBytes)) {
      state.SkipWithError("the paste was not taken whole");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(kPasteBytes));
  state.SetLabel(prompt.name);
}
BENCHMARK(BM_PasteOneMiB)
    ->DenseRange(0, kPrompts.size() - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
