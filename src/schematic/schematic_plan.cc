#include "schematic/schematic_plan.h"

#include "console/palette.h"
#include "console/text_console.h"
#include "schematic/graphics.h"
#include "schematic/schematic_frame.h"
#include "schematic/turtle.h"

namespace kelvanor {
namespace {

void RunTurtleStrings(std::string_view strings) {
  while (!strings.empty()) {
    const std::size_t blank = strings.find(' ');
    RunTurtle(strings.substr(0, blank));
    strings.remove_prefix(blank == std::string_view::npos ? strings.size()
                                                          : blank + 1);
  }
}

struct StepDrawer {
  void operator()(const LineStep& line) const {
    DrawLine(line.x1, line.y1, line.x2, line.y2);
  }
  void operator()(const PathStep& path) const {
    PlotPoint(path.x, path.y);
    RunTurtleStrings(path.strings);
  }
  void operator()(const TurtleStep& turtle) const {
    RunTurtleStrings(turtle.strings);
  }
  void operator()(const CircleStep& circle) const {
    DrawCircle(circle.x, circle.y, circle.radius);
  }
  void operator()(const ZigZagStep& zigZag) const {
    for (std::size_t i = 1; i < zigZag.vertices.size(); ++i) {
      const Vertex& from = zigZag.vertices[i - 1];
      const Vertex& to = zigZag.vertices[i];
      DrawLine(from.x, from.y, to.x, to.y);
    }
  }
};

}  // namespace

void DrawSchematic(const SchematicPlan& plan) {
  EnterGraphicsMode();
  SetColour(kWhite);
  DrawSchematicFrame(PanelGeometryFor(plan.order));
  for (const DrawingLayer& layer : plan.layers) {
    for (const DrawingStep& step : layer.steps) std::visit(StepDrawer{}, step);
    for (const Label& label : layer.labels) {
      Console().PrintAt(label.row, label.column, label.text);
    }
  }
}

}  // namespace kelvanor
