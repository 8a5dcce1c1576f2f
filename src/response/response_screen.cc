#include "response/response_screen.h"

#include "console/palette.h"
#include "response/design_parts.h"
#include "schematic/graphics.h"

namespace kelvanor {

void DrawResponsePlot(TextConsole& console, const ResponsePlot& plot) {
  Painter painter = EnterGraphicsMode(console);
  for (const PlotPolyline& line : plot.lines) {
    if (line.points.empty()) continue;
    painter.SetColour(line.colour);
    painter.PlotPoint(line.points.front().x, line.points.front().y);
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const PlotPoint& from = line.points[i - 1];
      const PlotPoint& to = line.points[i];
      painter.DrawLine(from.x, from.y, to.x, to.y);
    }
  }
  for (const PlotText& text : plot.texts) {
    console.SetTextColours(text.colour, kBlack);
    console.WriteAt(text.row, text.column, text.text);
  }
}

void ShowResponseScreen(TextConsole& console, const FilterDesign& design) {
  DrawResponsePlot(
      console, LayOutResponse(design, AnalyseDesign(DesignPartsOf(design))));
  console.WaitForAnyKey();
}

}  // namespace kelvanor
