#pragma once

#include <array>
#include <span>
#include <string_view>
#include <variant>

#include "console/text_console.h"
#include "design/filter_design.h"

namespace kelvanor {

// A schematic is data: tables of drawing steps and of labels, run in order
// by DrawSchematic.

struct LineStep {
  int x1, y1, x2, y2;
};
// Turtle command strings separated by blanks, run one after another from
// the pen.
struct TurtleStep {
  std::string_view strings;
};
// A point, then turtle strings that run on from it.
struct PathStep {
  int x, y;
  std::string_view strings;
};
struct CircleStep {
  int x, y, radius;
};
struct Vertex {
  int x, y;
};
// Seven lines joining eight vertices in turn: a resistor's zig-zag.
struct ZigZagStep {
  std::array<Vertex, 8> vertices;
};

using DrawingStep =
    std::variant<LineStep, TurtleStep, PathStep, CircleStep, ZigZagStep>;

constexpr DrawingStep Line(int x1, int y1, int x2, int y2) {
  return LineStep{x1, y1, x2, y2};
}
constexpr DrawingStep Turtle(std::string_view strings) {
  return TurtleStep{strings};
}
constexpr DrawingStep Path(int x, int y, std::string_view strings) {
  return PathStep{x, y, strings};
}
constexpr DrawingStep Circle(int x, int y, int radius) {
  return CircleStep{x, y, radius};
}
constexpr DrawingStep ZigZag(std::array<Vertex, 8> vertices) {
  return ZigZagStep{vertices};
}

// A text printed on the graphics grid; its cells blank what lies under them.
struct Label {
  int row;
  int column;
  std::string_view text;
};

// Drawing steps followed by the labels printed over them.
struct DrawingLayer {
  std::span<const DrawingStep> steps;
  std::span<const Label> labels;
};

struct SchematicPlan {
  FilterOrder order;
  std::span<const DrawingLayer> layers;
};

const SchematicPlan& FirstOrderSchematicPlan();
const SchematicPlan& SecondOrderSchematicPlan();
const SchematicPlan& ThirdOrderSchematicPlan();

// Switches the console to the graphics screen and draws the frame of the
// plan's order, then its layers, all in white. Leaves the console's text
// colours white on black and its cursor below the last label.
void DrawSchematic(TextConsole& console, const SchematicPlan& plan);

}  // namespace kelvanor
