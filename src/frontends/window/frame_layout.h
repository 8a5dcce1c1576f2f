#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// The 4:3 area that both screens share: the largest that fits the output,
// centred, so that the picture neither distorts nor jumps when the screen
// switches; the rest of the output stays black. Always within the output:
// empty where the output is too small for a pixel of it (1 x 1).
PixelRect ScreenArea(int outputWidth, int outputHeight);

// The largest whole multiple of 640 x 480 that fits the desktop, at least 1.
int DefaultWindowScale(int desktopWidth, int desktopHeight);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The size of the first window: the default scale's multiple of 640 x 480
// where that fits the desktop, otherwise the largest 4:3 size that does, so
// that a desktop smaller than 640 x 480 still shows the whole window.
WindowSize DefaultWindowSize(int desktopWidth, int desktopHeight);

// Where one pixel of an axis of the screen area takes its colour from: a
// blend of two neighbouring source pixels, `secondWeight` 256ths of the
// second.
struct AxisSample {
  int first = 0;
  int second = 0;
  int secondWeight = 0;
  bool operator==(const AxisSample&) const = default;
};

// Sharp scaling of one axis from `sourceLength` to `areaLength` pixels: the
// source is enlarged by the smallest whole factor that reaches the area
// without blending, and that picture is scaled down linearly the remaining
// fraction. At whole multiples nothing blends; between them only the pixels
// on the border of two source pixels do.
std::vector<AxisSample> SharpAxis(int sourceLength, int areaLength);

}  // namespace kelvanor
