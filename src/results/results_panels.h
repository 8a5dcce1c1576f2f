#pragma once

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

// Shows the ResultsScreen of `design`, drawn with the console's font, and
// waits for Enter at its prompt; whatever reply is typed is ignored (a reply
// holding a comma is asked for again, as at every prompt). F2 runs `onF2`
// (the response screen), after which the panel and the reply typed so far
// are back as they were; without it F2 does nothing.
void ShowResults(TextConsole& console, const FilterDesign& design,
                 const FunctionKeyAction& onF2 = {});

}  // namespace kelvanor
