#pragma once

#include <string>

#include "plot/cascade_schematic.h"
#include "plot/response_plot.h"

namespace kelvanor {

// The response screen as an SVG picture: the layout's boxes, lines, curves
// and texts in the PC palette, on the 640 x 480 grid of the screen drawn
// `scale` times as large. Texts are in a monospaced font, each run fitted
// to its text cells (8 x 16) on black, as the screen draws them; the
// screen's prompt (row 30) is left out.
std::string ResponseSvg(const ResponsePlot& plot, int scale);

// A cascade's schematic as an SVG picture of its own size drawn `scale`
// times as large: its wires, then its texts (code page 437, written in
// UTF-8) fitted to their cells on black, as ResponseSvg writes them.
std::string CascadeSchematicSvg(const CascadeSchematic& schematic, int scale);

}  // namespace kelvanor
