#pragma once

#include <string>

#include "plot/response_plot.h"

namespace kelvanor {

// The response screen as an SVG picture: the layout's boxes, lines, curves
// and texts in the PC palette, on the 640 x 480 grid of the screen drawn
// `scale` times as large. Texts are in a monospaced font, each run fitted
// to its text cells (8 x 16) on black, as the screen draws them; the
// screen's prompt (row 30) is left out.
std::string ResponseSvg(const ResponsePlot& plot, int scale);

}  // namespace kelvanor
