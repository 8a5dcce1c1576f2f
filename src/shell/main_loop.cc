#include "shell/main_loop.h"

#include <array>
#include <optional>

#include "console/program_end.h"
#include "console/text_console.h"
#include "console/value_of_text.h"
#include "response/design_parts.h"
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

// The results screen's two sets of parts: the classic ones, and on F3 the
// best fit's in the default windows, found the first time they are asked
// for. A best fit without parts (a damaged file) leaves F3 without effect.
class ResultsParts {
 public:
  ResultsParts(TextConsole& console, const FilterDesign& design,
               const ValueFiles& files, const LoadedOpAmpTable& opAmps)
      : console_(console), design_(design), files_(files), opAmps_(opAmps) {}

  // Once F3 has found the best fit, the response of either set warns when
  // its parts miss the cutoff by more than the resistor tolerance.
  void ShowResponse() const {
    if (!best_) {
      ShowResponseScreen(console_, design_, opAmps_);
      return;
    }
    const DesignParts shown =
        showingBestFit_ ? best_->parts : DesignPartsOf(design_);
    std::optional<std::string> warning;
    if (const auto error = CutoffErrorPercent(shown)) {
      warning = CutoffMissWarning(
          *error, shown.resistorTolerancePercent,
          showingBestFit_ ? std::nullopt : CutoffErrorPercent(best_->parts));
    }
    ShowResponseScreen(console_, design_, shown, warning, opAmps_);
  }

  void Toggle() {
    if (!best_) {
      auto fitted = BestFitPartsOf(design_, PartWindows{}, files_);
      if (!std::holds_alternative<BestFitParts>(fitted)) return;
      best_ = std::get<BestFitParts>(std::move(fitted));
    }
    showingBestFit_ = !showingBestFit_;
    ShowResultsScreen(
        console_, design_,
        showingBestFit_
            ? BestFitResultsScreen(
                  design_,
                  PanelPartsOf(best_->parts.chosen.resistorsOhms,
                               best_->parts.chosen.capacitorsFarads),
                  console_.font())
            : ResultsScreen(design_, console_.font()));
  }

 private:
  TextConsole& console_;
  const FilterDesign& design_;
  const ValueFiles& files_;
  const LoadedOpAmpTable& opAmps_;
  std::optional<BestFitParts> best_;
  bool showingBestFit_ = false;
};

void RunOrderPass(TextConsole& console, FilterOrder order, DesignPass& pass,
                  const ValueFiles& files, const LoadedOpAmpTable& opAmps) {
  pass.request.order = order;
  EnterParameters(console, pass, files);
  if (pass.abandoned) return;
  pass.design = ComputeDesign(console, pass.request, files);
  ResultsParts parts(console, *pass.design, files, opAmps);
  ShowResults(
      console, *pass.design, [&parts] { parts.ShowResponse(); },
      [&parts] { parts.Toggle(); });
}

void RunPass(TextConsole& console, const ValueFiles& files,
             const LoadedOpAmpTable& opAmps) {
  DesignPass pass;
  pass.menuSelection = ShowMainMenu(console);
  const double selection = ValueOfText(pass.menuSelection);
  for (const OrderPass& order : kOrderPasses) {
    if (order.selection == selection) {
      RunOrderPass(console, order.order, pass, files, opAmps);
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

void MainLoop(TextConsole& console, const ValueFiles& files,
              const LoadedOpAmpTable& opAmps) {
  for (;;) RunPass(console, files, opAmps);
}

void RunProgram(TextConsole& console, const ValueFiles& files,
                const LoadedOpAmpTable& opAmps) {
  ShowTitleScreen(console);
  MainLoop(console, files, opAmps);
}

}  // namespace kelvanor
