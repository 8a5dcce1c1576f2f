/*
 * Draws a circuit plan, held as data, on the graphics screen. DrawSchematicOf picks the plan for
 * an order and DrawSchematic walks its layers, handing each step to StepDrawer, which turns the
 * variant's type into painter calls. The pen carries over between steps, so a turtle step
 * continues from wherever the step before it left off.
 */
#include "schematic/schematic_plan.h"

#include "console/text_console.h"
#include "graphics/painter.h"
#include "graphics/palette.h"
#include "schematic/schematic_frame.h"

namespace kelvanor {
namespace {

void RunTurtleStrings(Painter& painter, std::string_view strings) {
  while (!strings.empty()) {
    const std::size_t blank = strings.find(' ');
    painter.RunTurtle(strings.substr(0, blank));
    // The last string has no blank after it: dropping the whole rest ends the loop, whereas npos +
    // 1 would wrap to 0 and remove nothing.
    strings.remove_prefix(blank == std::string_view::npos ? strings.size()
                                                          : blank + 1);
  }
}

struct StepDrawer {
  Painter& painter;
  void operator()(const LineStep& line) const {
    painter.DrawLine(line.x1, line.y1, line.x2, line.y2);
  }
  void operator()(const PathStep& path) const {
    painter.PlotPoint(path.x, path.y);
    RunTurtleStrings(painter, path.strings);
  }
  void operator()(const TurtleStep& turtle) const {
    RunTurtleStrings(painter, turtle.strings);
  }
  void operator()(const CircleStep& circle) const {
    painter.DrawCircle(circle.x, circle.y, circle.radius);
  }
  void operator()(const ZigZagStep& zigZag) const {
    // Starts at 1 because each line needs the vertex before it.
    for (std::size_t i = 1; i < zigZag.vertices.size(); ++i) {
      const Vertex& from = zigZag.vertices[i - 1];
      const Vertex& to = zigZag.vertices[i];
      painter.DrawLine(from.x, from.y, to.x, to.y);
    }
  }
};

}  // namespace

void DrawSchematic(TextConsole& console, const SchematicPlan& plan) {
  Painter painter = console.EnterGraphicsScreen();
  DrawSchematicFrame(painter, PanelGeometryFor(plan.order));
  console.SetTextColours(kWhite, kBlack);
  for (const DrawingLayer& layer : plan.layers) {
    for (const DrawingStep& step : layer.steps) {
      std::visit(StepDrawer{painter}, step);
    }
    for (const Label& label : layer.labels) {
      console.PrintAt(label.row, label.column, label.text);
    }
  }
}

void DrawSchematicOf(TextConsole& console, FilterOrder order) {
  static constexpr const SchematicPlan& (*kPlans[])() = {
      FirstOrderSchematicPlan, SecondOrderSchematicPlan,
      ThirdOrderSchematicPlan};
  // Orders count from 1 and the table from 0: kSecond (2) picks entry 1.
  DrawSchematic(console, kPlans[static_cast<int>(order) - 1]());
}

}  // namespace kelvanor
