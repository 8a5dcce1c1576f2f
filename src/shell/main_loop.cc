#include "shell/main_loop.h"

#include <array>

#include "console/program_end.h"
#include "console/text_console.h"
#include "console/value_of_text.h"
#include "results/results_panels.h"
#include "schematic/schematics.h"
#include "shell/design_pass.h"
#include "shell/main_menu.h"
#include "shell/parameter_entry.h"
#include "shell/title_screen.h"

namespace kelvanor {
namespace {

struct OrderPass {
  double selection;
  FilterOrder order;
  void (*drawSchematic)();
};

constexpr std::array<OrderPass, 3> kOrderPasses = {{
    {1, FilterOrder::kFirst, DrawFirstOrderSchematic},
    {2, FilterOrder::kSecond, DrawSecondOrderSchematic},
    {3, FilterOrder::kThird, DrawThirdOrderSchematic},
}};

constexpr double kQuitSelection = 4;

// The notice stays on the screen while the standard values are searched,
// until the schematic replaces it. A fault ends the program with the
// console's report right below it.
FilterDesign ComputeDesign(const DesignRequest& request,
                           const ValueFiles& files) {
  TextConsole& console = Console();
  console.ClearText();
  console.PrintAt(12, 32, "COMPUTING VALUES");
  auto designed = DesignFilter(request, files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    console.ReportFatalError(fault->message, fault->place);
  }
  return std::get<FilterDesign>(designed);
}

void RunOrderPass(const OrderPass& order, DesignPass& pass,
                  const ValueFiles& files) {
  pass.request.order = order.order;
  EnterParameters(pass, files);
  if (pass.abandoned) return;
  pass.design = ComputeDesign(pass.request, files);
  order.drawSchematic();
  ShowResults(*pass.design);
}

void RunPass(const ValueFiles& files) {
  DesignPass pass;
  pass.menuSelection = ShowMainMenu();
  const double selection = ValueOfText(pass.menuSelection);
  for (const OrderPass& order : kOrderPasses) {
    if (order.selection == selection) {
      RunOrderPass(order, pass, files);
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

void MainLoop(const ValueFiles& files) {
  for (;;) RunPass(files);
}

void RunProgram(const ValueFiles& files) {
  ShowTitleScreen();
  MainLoop(files);
}

}  // namespace kelvanor
