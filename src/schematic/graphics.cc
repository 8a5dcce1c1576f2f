#include "schematic/graphics.h"

#include <cstdlib>

#include "console/text_console.h"

namespace kelvanor {
namespace {

void MovePen(int x, int y) {
  Graphics().penX = static_cast<std::int16_t>(x);
  Graphics().penY = static_cast<std::int16_t>(y);
}

void SetPixelInColour(int x, int y) {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return;
  Console().screen().SetPixel(x, y, Graphics().currentColour);
}

// Bresenham's line: one pixel per step along the longer axis.
void RasteriseLine(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    SetPixelInColour(x, y);
    if (x == x2 && y == y2) return;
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

void SetEightfold(int centreX, int centreY, int x, int y) {
  for (int signX : {-1, 1}) {
    for (int signY : {-1, 1}) {
      SetPixelInColour(centreX + signX * x, centreY + signY * y);
      SetPixelInColour(centreX + signX * y, centreY + signY * x);
    }
  }
}

}  // namespace

GraphicsState& Graphics() {
  static GraphicsState state;
  return state;
}

void EnterGraphicsMode() {
  Console().EnterGraphicsScreen();
  Graphics() = GraphicsState{};
}

void SetColour(int colour) {
  Graphics().currentColour = static_cast<std::uint8_t>(colour & 15);
  // Text on the graphics screen is drawn in the same colour on black.
  Console().SetTextColours(colour, 0);
}

void PlotPoint(int x, int y) {
  SetPixelInColour(x, y);
  MovePen(x, y);
}

void DrawLine(int x1, int y1, int x2, int y2) {
  RasteriseLine(x1, y1, x2, y2);
  MovePen(x2, y2);
}

void DrawBoxOutline(int x1, int y1, int x2, int y2) {
  RasteriseLine(x1, y1, x2, y1);
  RasteriseLine(x2, y1, x2, y2);
  RasteriseLine(x2, y2, x1, y2);
  RasteriseLine(x1, y2, x1, y1);
  MovePen(x2, y2);
}

// The midpoint circle: one octant stepped in x, mirrored into the other
// seven, so the outline is round on the square pixel grid.
void DrawCircle(int x, int y, int radius) {
  int offsetX = 0;
  int offsetY = radius;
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

}  // namespace kelvanor
