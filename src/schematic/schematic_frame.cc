/*
 * Gives each filter order its panel box and paints the shared frame with outlines, flood fills and
 * a turtle string, in that order.
 */
#include "schematic/schematic_frame.h"

#include <array>

#include "graphics/painter.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kBorderLeft = 1, kBorderTop = 18;
constexpr int kBorderRight = 638, kBorderBottom = 463;
constexpr int kPanelLeft = 8, kPanelRight = 195;
constexpr int kDividerX = 75;

// Each divider string carries its box's height, 385 - 280 = 105 for the first, so the line ends on
// the bottom edge.
constexpr std::array<PanelGeometry, 3> kPanels = {{
    {280, 385, "D105"},
    {280, 420, "D140"},
    {250, 435, "D185"},
}};

}  // namespace

const PanelGeometry& PanelGeometryFor(FilterOrder order) {
  return kPanels[static_cast<int>(order) - 1];
}

void DrawSchematicFrame(Painter& painter, const PanelGeometry& panel) {
  // The fills stop at white, so the outlines they stop at must be white.
  painter.SetColour(kWhite);
  painter.DrawBoxOutline(kBorderLeft, kBorderTop, kBorderRight, kBorderBottom);
  painter.FloodFill(kBorderLeft + 1, kBorderTop + 1, kBlue, kWhite);
  painter.DrawBoxOutline(kPanelLeft, panel.topY, kPanelRight, panel.bottomY);
  painter.FloodFill(kPanelLeft + 1, panel.topY + 1, kBlack, kWhite);
  // Puts the pen on the top edge, where the turtle string starts.
  painter.PlotPoint(kDividerX, panel.topY);
  painter.RunTurtle(panel.dividerString);
}

}  // namespace kelvanor
