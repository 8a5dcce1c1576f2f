#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "design/filter_design.h"
#include "graphics/font.h"

namespace kelvanor {

// One text of a results panel at its place on the graphics screen's grid, in
// code page 437: the title, a part's label and its value, the op-amp type,
// the cutoff, the supply range or the prompt.
struct PanelText {
  int row;
  int column;
  std::string text;
  // A PC palette index; the texts stand on black.
  int colour;
};

// A part's row as the panel shows it: "R1" and " 1.8 KΩ" (code page 437).
struct PanelValueRow {
  std::string label;
  std::string valueText;
};

// The texts of the order's panel for `design`, in the order they are
// written, the prompt last; the prompt's text is where the reply is read.
std::vector<PanelText> ResultsPanelTexts(const FilterDesign& design);

// The rows of every part of the circuit (R1 onward, then C1 onward), with
// the value texts the panel shows.
std::vector<PanelValueRow> PartRows(const FilterDesign& design);

// The results screen of `design` as it stands before its prompt: the
// schematic of the design's order with the panel over it, text drawn with
// `font` (blank without one). Every picture of the results screen is this
// one: the screens show it, the exports write it.
ScreenModel ResultsScreen(const FilterDesign& design, const Font8x16* font);

// A circuit's parts in ohms and farads, single precision as the panels show
// them: R1 to R5, C1 to C3; those the order does not have are 0.
struct PanelParts {
  std::array<float, 5> resistorsOhms{};
  std::array<float, 3> capacitorsFarads{};
};

// Parts in double precision narrowed as the panels hold them.
PanelParts PanelPartsOf(const std::array<double, 5>& resistorsOhms,
                        const std::array<double, 3>& capacitorsFarads);

// The ResultsScreen of `design` with `parts` in the panel's value column in
// place of the design's own, and the marker "BEST-FIT PARTS - F3: CLASSIC"
// under the drawing: the screen F3 shows.
ScreenModel BestFitResultsScreen(const FilterDesign& design,
                                 const PanelParts& parts, const Font8x16* font);

// Shows `screen` (a results screen of `design`) with the panel's prompt, as
// ShowResults leaves it before the reply is typed.
void ShowResultsScreen(TextConsole& console, const FilterDesign& design,
                       const ScreenModel& screen);

// Shows the ResultsScreen of `design`, drawn with the console's font, and
// waits for Enter at its prompt; whatever reply is typed is ignored (a reply
// holding a comma is asked for again, as at every prompt). F2 runs `onF2`
// (the response screen), after which the panel and the reply typed so far
// are back as they were; without it F2 does nothing. F3 runs `onF3` in
// place (see TextConsole::ReadReply); without it F3 does nothing.
void ShowResults(TextConsole& console, const FilterDesign& design,
                 const FunctionKeyAction& onF2 = {},
                 const FunctionKeyAction& onF3 = {});

}  // namespace kelvanor
