#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/picture.h"

namespace kelvanor {

// The pen of a painter: the colour it draws in and the last point a
// primitive referenced, from which turtle strings start.
struct GraphicsState {
  std::uint8_t currentColour = 15;
  std::int16_t penX = 0;
  std::int16_t penY = 0;
};

// Draws on one picture. The pen lives in the painter, so any number of
// painters can draw on pictures of their own. Every primitive draws in the
// current colour over what was there and leaves the pen where its comment
// says. Pixels off the picture are not drawn.
class Painter {
 public:
  // Binds to `picture` (not owned) with a white pen at (0, 0).
  explicit Painter(Picture& picture) : picture_(&picture) {}

  const GraphicsState& state() const { return state_; }

  // Sets the colour of every following line, circle, point and turtle
  // string; colours are taken modulo 16.
  void SetColour(int colour);

  // Pen: (x, y).
  void PlotPoint(int x, int y);
  // Both end points included; exact for horizontal, vertical and 45-degree
  // lines. Pen: (x2, y2).
  void DrawLine(int x1, int y1, int x2, int y2);
  // The four sides of the rectangle with corners (x1, y1) and (x2, y2).
  // Pen: (x2, y2).
  void DrawBoxOutline(int x1, int y1, int x2, int y2);
  // Fills, with `fillColour`, every pixel reachable from (x, y) through
  // horizontal and vertical neighbours without crossing `borderColour`.
  // Pen: (x, y).
  void FloodFill(int x, int y, int fillColour, int borderColour);
  // The outline of the circle of `radius` pixels around (x, y). Pen: (x, y).
  void DrawCircle(int x, int y, int radius);
  // The path of a turtle command string (see ParseTurtleString) from the
  // pen, a line per command with both ends included. Pen: its end. A string
  // that does not parse draws nothing.
  void RunTurtle(std::string_view commands);

 private:
  void MovePen(int x, int y);
  void SetPixelInColour(int x, int y);
  void RasteriseLine(int x1, int y1, int x2, int y2);
  void SetEightfold(int centreX, int centreY, int x, int y);

  Picture* picture_;
  GraphicsState state_;
};

}  // namespace kelvanor
