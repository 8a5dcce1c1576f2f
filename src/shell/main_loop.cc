#include "shell/main_loop.h"

#include <array>

#include "console/program_end.h"
#include "console/text_console.h"
#include "console/value_of_text.h"
#include "design/designs.h"
#include "results/results_panels.h"
#include "schematic/schematics.h"
#include "shell/design_record.h"
#include "shell/main_menu.h"
#include "shell/parameter_entry.h"
#include "shell/title_screen.h"

namespace kelvanor {
namespace {

using Stage = void (*)();

struct OrderPass {
  double selection;
  std::array<Stage, 4> stages;
};

const std::array<OrderPass, 3> kOrderPasses = {{
    {1,
     {EnterParameters, DesignFirstOrder, DrawFirstOrderSchematic,
      [] { ShowResults(FilterOrder::kFirst); }}},
    {2,
     {EnterParameters, DesignSecondOrder, DrawSecondOrderSchematic,
      [] { ShowResults(FilterOrder::kSecond); }}},
    {3,
     {EnterParameters, DesignThirdOrder, DrawThirdOrderSchematic,
      [] { ShowResults(FilterOrder::kThird); }}},
}};

constexpr double kQuitSelection = 4;

void RunPass() {
  ResetDesignRecord();
  ShowMainMenu();
  const double selection = ValueOfText(Design().menuSelection);
  for (const OrderPass& pass : kOrderPasses) {
    if (pass.selection == selection) {
      for (Stage stage : pass.stages) stage();
      return;
    }
  }
  if (selection == kQuitSelection) {
    Console().ClearText();
    EndProgram(kExitQuit);
  }
  ShowSelectionError();
}

}  // namespace

void MainLoop() {
  for (;;) RunPass();
}

void RunProgram() {
  ShowTitleScreen();
  MainLoop();
}

}  // namespace kelvanor
