/*
 * Turns drawing calls into pixels and keeps the pen in step with them. Lines, circles and points
 * go through SetPixelInColour, which clips, so the shape code may step off the picture; flood fill
 * goes to FillFrom with colours of its own. The private shape helpers leave the pen alone, and the
 * public drawing calls move it after drawing.
 */
#include "graphics/painter.h"

#include <cstdlib>

#include "graphics/flood_fill.h"
#include "graphics/turtle.h"

namespace kelvanor {

void Painter::MovePen(int x, int y) {
  state_.penX = static_cast<std::int16_t>(x);
  state_.penY = static_cast<std::int16_t>(y);
}

void Painter::SetPixelInColour(int x, int y) {
  if (picture_->Contains(x, y)) picture_->At(x, y) = state_.currentColour;
}

// Bresenham's line: one pixel per step along the longer axis.
void Painter::RasteriseLine(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    SetPixelInColour(x, y);
    if (x == x2 && y == y2) return;
    // Both tests use the error from before this step, so x and y can move together. From (0, 0) to
    // (4, 2) the pixels are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void Painter::SetEightfold(int centreX, int centreY, int x, int y) {
  for (int signX : {-1, 1}) {
    for (int signY : {-1, 1}) {
      SetPixelInColour(centreX + signX * x, centreY + signY * y);
      SetPixelInColour(centreX + signX * y, centreY + signY * x);
    }
  }
}

void Painter::SetColour(int colour) {
  state_.currentColour = static_cast<std::uint8_t>(colour & 15);
}

void Painter::PlotPoint(int x, int y) {
  SetPixelInColour(x, y);
  MovePen(x, y);
}

void Painter::DrawLine(int x1, int y1, int x2, int y2) {
  RasteriseLine(x1, y1, x2, y2);
  MovePen(x2, y2);
}

void Painter::DrawBoxOutline(int x1, int y1, int x2, int y2) {
  RasteriseLine(x1, y1, x2, y1);
  RasteriseLine(x2, y1, x2, y2);
  RasteriseLine(x2, y2, x1, y2);
  RasteriseLine(x1, y2, x1, y1);
  MovePen(x2, y2);
}

// The midpoint circle: one octant stepped in x, mirrored into the other
// seven, so the outline is round on the square pixel grid.
void Painter::DrawCircle(int x, int y, int radius) {
  int offsetX = 0;
  int offsetY = radius;
  // Radius 3 gives the offsets (0, 3), (1, 3) and (2, 2). Radius 0 sets the centre alone, and a
  // negative radius draws nothing but still moves the pen.
  int decision = 1 - radius;
  while (offsetX <= offsetY) {
    SetEightfold(x, y, offsetX, offsetY);
    ++offsetX;
    if (decision < 0) {
      decision += 2 * offsetX + 1;
    } else {
      --offsetY;
      decision += 2 * (offsetX - offsetY) + 1;
    }
  }
  MovePen(x, y);
}

void Painter::RunTurtle(std::string_view commands) {
  const auto moves = ParseTurtleString(commands);
  if (!moves) return;
  for (const TurtleMove& move : *moves) {
    // Read anew for each move, because DrawLine has just left the pen at the end of the last one.
    const int fromX = state_.penX;
    const int fromY = state_.penY;
    DrawLine(fromX, fromY, fromX + move.dx, fromY + move.dy);
  }
}

void Painter::FloodFill(int x, int y, int fillColour, int borderColour) {
  FillFrom(*picture_, x, y, fillColour, borderColour);
  MovePen(x, y);
}

}  // namespace kelvanor
