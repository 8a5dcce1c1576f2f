#pragma once

#include <optional>
#include <string>

#include "analysis/design_analysis.h"
#include "analysis/op_amp_table.h"
#include "console/text_console.h"
#include "design/filter_design.h"
#include "graphics/font.h"
#include "plot/response_plot.h"

namespace kelvanor {

// Draws `plot` on the console's graphics screen, which it switches to, in
// the order the plot gives: each box filled and outlined, the lines, the
// curves (each piece a polyline), then the texts in their colours on black.
// The prompt is not drawn.
void DrawResponsePlot(TextConsole& console, const ResponsePlot& plot);

// The response screen of `plot` as it stands before its prompt, text drawn
// with `font` (blank without one). Every picture of the response screen is
// this one: the screen shows it, the exports write it.
ScreenModel ResponseScreen(const ResponsePlot& plot, const Font8x16* font);

// The response screen of `design`: analyses it (AnalyseDesign with its
// default op-amp and spread), lays it out (LayOutResponsePlot) with the
// op-amp of `opAmps` and its noise (OpAmpNoiseLine), shows its
// ResponseScreen with the prompt and waits for any key. The console is left on
// the response screen; the caller puts back what was there
// (TextConsole::ReadReply does so for its function-key action). Ends the
// program as WaitForAnyKey does.
void ShowResponseScreen(TextConsole& console, const FilterDesign& design,
                        const LoadedOpAmpTable& opAmps);

// The same for `parts` in place of the design's own (the best fit's), with
// `fitWarning` in the panel.
void ShowResponseScreen(TextConsole& console, const FilterDesign& design,
                        const DesignParts& parts,
                        const std::optional<std::string>& fitWarning,
                        const LoadedOpAmpTable& opAmps);

}  // namespace kelvanor
