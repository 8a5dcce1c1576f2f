#pragma once

#include <cstdint>
#include <vector>

#include "frontends/window/frame_layout.h"
#include "frontends/window/frame_pixels.h"

namespace kelvanor {

// Draws a source picture into the 4:3 screen area of an output picture with
// sharp scaling on both axes (SharpAxis), computed on the CPU so that the
// result is the same on every display and a small part can be redrawn alone.
class SharpScaler {
 public:
  SharpScaler(int sourceWidth, int sourceHeight, int outputWidth,
              int outputHeight);

  const PixelRect& area() const { return area_; }
  bool Fits(int sourceWidth, int sourceHeight, int outputWidth,
            int outputHeight) const;

  // The output pixels whose colour depends on `sourceRect`.
  PixelRect RegionOf(const PixelRect& sourceRect) const;
  // Draws `region` (output pixels, within the area) of `source` into
  // `output`, which has the output's size.
  void Draw(const Frame& source, const PixelRect& region, Frame& output) const;

 private:
  int sourceWidth_;
  int sourceHeight_;
  int outputWidth_;
  int outputHeight_;
  PixelRect area_;
  std::vector<AxisSample> columns_;
  std::vector<AxisSample> rows_;
};

}  // namespace kelvanor
