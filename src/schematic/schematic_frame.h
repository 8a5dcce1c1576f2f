#pragma once

#include <string_view>

#include "design/filter_design.h"
#include "graphics/painter.h"

namespace kelvanor {

// Where an order's results panel lies in the frame: the panel box spans
// x 8 to 195 between these edges, and the divider string draws the line
// that splits it into a label and a value column.
struct PanelGeometry {
  int topY;
  int bottomY;
  std::string_view dividerString;
};

const PanelGeometry& PanelGeometryFor(FilterOrder order);

// The frame every schematic shares: the white border around a blue field,
// and the black results panel with its white divider. Leaves the current
// colour white and the pen at the end of the divider.
void DrawSchematicFrame(Painter& painter, const PanelGeometry& panel);

}  // namespace kelvanor
