/*
 * Draws a laid-out response plot and shows it until a key is pressed. The picture is first drawn
 * on a separate console, and the finished screen is then handed to the visible one, where the
 * prompt is added. The shorter ShowResponseScreen passes the design's own parts to the longer one,
 * so both take the same path.
 */
#include "response/response_screen.h"

#include <vector>

#include "graphics/palette.h"
#include "response/design_parts.h"
#include "response/op_amp_noise.h"

namespace kelvanor {
namespace {

// Fills row by row, one pixel inside the corners, then draws the outline around the filling.
void DrawBox(Painter& painter, const PlotBox& box) {
  painter.SetColour(box.fill);
  for (int y = box.topLeft.y + 1; y < box.bottomRight.y; ++y) {
    painter.DrawLine(box.topLeft.x + 1, y, box.bottomRight.x - 1, y);
  }
  painter.SetColour(box.outline);
  painter.DrawBoxOutline(box.topLeft.x, box.topLeft.y, box.bottomRight.x,
                         box.bottomRight.y);
}

void DrawPolyline(Painter& painter, const std::vector<PlotPoint>& points) {
  if (points.empty()) return;
  // Sets the first point by itself, because a piece of one point has no segment for the loop to
  // draw.
  painter.PlotPoint(points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    painter.DrawLine(points[i - 1].x, points[i - 1].y, points[i].x,
                     points[i].y);
  }
}

}  // namespace

void DrawResponsePlot(TextConsole& console, const ResponsePlot& plot) {
  Painter painter = console.EnterGraphicsScreen();
  // Later items cover earlier ones, so boxes come first and texts last.
  for (const PlotBox& box : plot.boxes) DrawBox(painter, box);
  for (const PlotLine& line : plot.lines) {
    painter.SetColour(line.colour);
    painter.DrawLine(line.from.x, line.from.y, line.to.x, line.to.y);
  }
  for (const PlotCurve& curve : plot.curves) {
    painter.SetColour(curve.colour);
    for (const auto& piece : curve.pieces) DrawPolyline(painter, piece);
  }
  for (const PlotText& text : plot.texts) {
    console.SetTextColours(text.colour, kBlack);
    console.WriteAt(text.row, text.column, text.text);
  }
}

ScreenModel ResponseScreen(const ResponsePlot& plot, const Font8x16* font) {
  // A console without a front end: it draws, and nothing waits for a key.
  TextConsole console;
  // The font has to be set before the drawing, which writes the texts.
  console.SetFont(font);
  DrawResponsePlot(console, plot);
  return console.screen();
}

void ShowResponseScreen(TextConsole& console, const FilterDesign& design,
                        const LoadedOpAmpTable& opAmps) {
  ShowResponseScreen(console, design, DesignPartsOf(design), std::nullopt,
                     opAmps);
}

void ShowResponseScreen(TextConsole& console, const FilterDesign& design,
                        const DesignParts& parts,
                        const std::optional<std::string>& fitWarning,
                        const LoadedOpAmpTable& opAmps) {
  const DesignRequest& request = design.request;
  const auto analysis = AnalyseDesign(parts);
  // Points into the local analysis and is null after a fault; the noise text needs a finished
  // analysis, so it is then left out.
  const auto* analysed = std::get_if<DesignAnalysis>(&analysis);
  const ResponsePlot plot = LayOutResponsePlot(
      static_cast<int>(request.order), request.cutoffHz, analysis, fitWarning,
      analysed != nullptr
          ? std::optional(OpAmpNoiseLine(parts, *analysed, opAmps))
          : std::nullopt);
  console.ShowScreen(ResponseScreen(plot, console.font()));
  // The prompt must follow ShowScreen, since the picture it shows is made without one.
  console.SetTextColours(plot.prompt.colour, kBlack);
  console.WriteAt(plot.prompt.row, plot.prompt.column, plot.prompt.text);
  console.WaitForAnyKey();
}

}  // namespace kelvanor
