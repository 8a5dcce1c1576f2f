#pragma once

#include <cstdint>

namespace kelvanor {

// The state of the one graphics screen.
struct GraphicsState {
  std::uint8_t currentColour = 15;
  // The last point a primitive referenced; turtle strings start from it.
  std::int16_t penX = 0;
  std::int16_t penY = 0;
};

GraphicsState& Graphics();

// Switches to the graphics screen, every pixel black, current colour 15.
void EnterGraphicsMode();
// Sets the colour of every following line, circle, point, turtle string and
// text on the graphics screen.
void SetColour(int colour);

// Every primitive draws in the current colour over what was there and
// leaves the pen where its comment says. Pixels off the screen are not
// drawn.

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

}  // namespace kelvanor
