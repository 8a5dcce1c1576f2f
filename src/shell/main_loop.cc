#include "shell/main_loop.h"

#include <array>

#include "console/program_end.h"
#include "console/text_console.h"
#include "console/value_of_text.h"
#include "response/response_screen.h"
#include "results/results_panels.h"
#include "shell/design_pass.h"
#include "shell/main_menu.h"
#include "shell/parameter_entry.h"
#include "shell/title_screen.h"

namespace kelvanor {
namespace {

struct OrderPass {
  double selection;
  FilterOrder order;
};

constexpr std::array<OrderPass, 3> kOrderPasses = {{
    {1, FilterOrder::kFirst},
    {2, FilterOrder::kSecond},
    {3, FilterOrder::kThird},
}};

constexpr double kQuitSelection = 4;

// The notice stays on the screen while the standard values are searched,
// until the schematic replaces it. A fault ends the program with the
// console's report right below it.
FilterDesign ComputeDesign(TextConsole& console, const DesignRequest& request,
                           const ValueFiles& files) {
  console.ClearText();
  console.PrintAt(12, 32, "COMPUTING VALUES");
  auto designed = DesignFilter(request, files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    console.ReportFatalError(fault->message, fault->place);
  }
  return std::get<FilterDesign>(designed);
}

void RunOrderPass(TextConsole& console, FilterOrder order, DesignPass& pass,
                  const ValueFiles& files) {
  pass.request.order = order;
  EnterParameters(console, pass, files);
  if (pass.abandoned) return;
  pass.design = ComputeDesign(console, pass.request, files);
  const FilterDesign& design = *pass.design;
  ShowResults(console, design,
              [&console, &design] { ShowResponseScreen(console, design); });
}

void RunPass(TextConsole& console, const ValueFiles& files) {
  DesignPass pass;
  pass.menuSelection = ShowMainMenu(console);
  const double selection = ValueOfText(pass.menuSelection);
  for (const OrderPass& order : kOrderPasses) {
    if (order.selection == selection) {
      RunOrderPass(console, order.order, pass, files);
      return;
    }
  }
  if (selection == kQuitSelection) {
    console.ClearText();
    EndProgram(kExitQuit);
  }
  ShowSelectionError(console);
}

}  // namespace

void MainLoop(TextConsole& console, const ValueFiles& files) {
  for (;;) RunPass(console, files);
}

void RunProgram(TextConsole& console, const ValueFiles& files) {
  ShowTitleScreen(console);
  MainLoop(console, files);
}

}  // namespace kelvanor
