#pragma once

#include "console/text_console.h"
#include "design/filter_design.h"
#include "response/response_plot.h"

namespace kelvanor {

// Draws `plot` on the console's graphics screen, which it switches to:
// every line in its colour, then every text.
void DrawResponsePlot(TextConsole& console, const ResponsePlot& plot);

// The response screen of `design`: analyses it (AnalyseDesign with its
// default op-amp and spread), draws the plot and waits for any key. The
// console is left on the response screen; the caller puts back what was
// there (TextConsole::ReadReply does so for its function-key action). Ends
// the program as WaitForAnyKey does.
void ShowResponseScreen(TextConsole& console, const FilterDesign& design);

}  // namespace kelvanor
