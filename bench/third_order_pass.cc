#include "third_order_pass.h"

#include <string>
#include <variant>

#include "console/program_end.h"
#include "console/text_console.h"
#include "design/designs.h"
#include "results/results_panels.h"
#include "schematic/psf_font.h"
#include "schematic/schematics.h"
#include "shell/design_record.h"
#include "shell/parameter_entry.h"
#include "values/value_files.h"

namespace kelvanor::bench {
namespace {

// A mid-band design at the default tolerance, whose resistors come from the
// largest series file.
constexpr const char* kThirdOrderReplies = "1000\n1\n\n";
constexpr const char* kThirdOrderSelection = "3";

}  // namespace

bool PrepareProgram(benchmark::State& state) {
  static const std::variant<Font8x16, FontError> font =
      LoadPsfFont(kConsoleFontPath);
  if (const auto* error = std::get_if<FontError>(&font)) {
    state.SkipWithError(error->message.c_str());
    return false;
  }
  Console().SetFont(&std::get<Font8x16>(font));
  SetDataDirectory(KELVANOR_DATA_BUILD_DIR);
  return true;
}

void StartThirdOrderPass(HeadlessFrontEnd& keys) {
  keys.Type(kThirdOrderReplies);
  Console().Reset(&keys);
  ResetDesignRecord();
  // Built as a string first: GCC 12 warns falsely on assigning the literal.
  Design().menuSelection = std::string(kThirdOrderSelection);
}

bool RunThirdOrderPass(benchmark::State& state, const HeadlessFrontEnd& keys) {
  try {
    EnterParameters();
    DesignThirdOrder();
    DrawThirdOrderSchematic();
    ShowResults(FilterOrder::kThird);
  } catch (const ProgramEnd& end) {
    state.SkipWithError(("the program ended: " + end.message).c_str());
    return false;
  }
  if (!keys.scriptFinished() || PassAbandoned() || Design().chosenC <= 0) {
    state.SkipWithError("the pass did not reach the results panel");
    return false;
  }
  return true;
}

}  // namespace kelvanor::bench
