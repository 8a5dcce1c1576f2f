/*
 * Drives one scripted third-order design through the program's own screens, so that a benchmark
 * can time it or draw its last screen. The console has to be prepared first, then given its
 * replies, then run; ThirdOrderResultsScreen does all three in that order. A failure is recorded
 * in `state`, and the false or empty result tells the caller to stop.
 */
#include "third_order_pass.h"

#include <string>
#include <variant>

#include "console/console_font.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "design/filter_design.h"
#include "results/results_panels.h"
#include "schematic/schematics.h"
#include "shell/design_pass.h"
#include "shell/parameter_entry.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

// A mid-band design at the default tolerance, whose resistors come from the
// largest series file.
constexpr const char* kThirdOrderReplies = "1000\n1\n\n";

const ValueFiles& BuildTreeValueFiles() {
  static const ValueFiles files = ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  return files;
}

}  // namespace

// Loading the value files here keeps their disk reads out of the stages that RunThirdOrderPass
// goes through.
bool PrepareProgram(benchmark::State& state, TextConsole& console) {
  static const std::variant<Font8x16, FontFault> font =
      LoadPsfFont(kConsoleFontPath);
  // The font is static, so a failed load is not retried: each later call skips its benchmark with
  // the same message.
  if (const auto* error = std::get_if<FontFault>(&font)) {
    state.SkipWithError(error->message.c_str());
    return false;
  }
  console.SetFont(&std::get<Font8x16>(font));
  BuildTreeValueFiles();
  return true;
}

void StartThirdOrderPass(TextConsole& console, HeadlessFrontEnd& keys) {
  keys.Type(kThirdOrderReplies);
  console.Reset(&keys);
}

bool RunThirdOrderPass(benchmark::State& state, TextConsole& console,
                       const HeadlessFrontEnd& keys) {
  DesignPass pass;
  pass.request.order = FilterOrder::kThird;
  try {
    EnterParameters(console, pass, BuildTreeValueFiles());
    auto designed = DesignFilter(pass.request, BuildTreeValueFiles());
    if (const auto* fault = std::get_if<DesignFault>(&designed)) {
      state.SkipWithError(("the design faulted: " + fault->message).c_str());
      return false;
    }
    DrawThirdOrderSchematic(console);
    ShowResults(console, std::get<FilterDesign>(designed));
  } catch (const ProgramEnd& end) {
    state.SkipWithError(("the program ended: " + end.message).c_str());
    return false;
  }
  // Returning normally is not enough: a key left over means that the screens asked for fewer
  // replies than were queued, so another path was run.
  if (!keys.scriptFinished() || pass.abandoned) {
    state.SkipWithError("the pass did not reach the results panel");
    return false;
  }
  return true;
}

std::optional<ScreenModel> ThirdOrderResultsScreen(benchmark::State& state) {
  TextConsole console;
  if (!PrepareProgram(state, console)) return std::nullopt;
  HeadlessFrontEnd keys;
  StartThirdOrderPass(console, keys);
  if (!RunThirdOrderPass(state, console, keys)) return std::nullopt;
  if (console.screen().mode() != ScreenMode::kGraphics) {
    state.SkipWithError("the pass left the graphics screen");
    return std::nullopt;
  }
  return console.screen();
}

}  // namespace kelvanor::bench
