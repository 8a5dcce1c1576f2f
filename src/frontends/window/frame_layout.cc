/*
 * Fits the picture into an output of any shape and works out how its pixels spread over the area.
 * ScreenArea gives the centred 4:3 rectangle, and DefaultWindowSize falls back on it when the
 * desktop is smaller than the picture in either direction. SharpAxis handles one axis at a time,
 * giving for each area pixel two source pixels and the weight of the second out of 256. All of it
 * is integer arithmetic.
 */
#include "frontends/window/frame_layout.h"

#include <algorithm>

#include "console/screen_model.h"

namespace kelvanor {

PixelRect ScreenArea(int outputWidth, int outputHeight) {
  outputWidth = std::max(outputWidth, 0);
  outputHeight = std::max(outputHeight, 0);
  PixelRect area;
  // Compares the output's shape with 4:3 without dividing. For 1920 x 1080, 5760 exceeds 4320, so
  // the height governs: the area is 1440 x 1080 at x 240.
  if (outputWidth * 3 <= outputHeight * 4) {
    area.width = outputWidth;
    area.height = outputWidth * 3 / 4;
  } else {
    area.height = outputHeight;
    area.width = outputHeight * 4 / 3;
  }
  area.x = (outputWidth - area.width) / 2;
  area.y = (outputHeight - area.height) / 2;
  return area;
}

int DefaultWindowScale(int desktopWidth, int desktopHeight) {
  return std::max(1, std::min(desktopWidth / kGraphicsWidth,
                              desktopHeight / kGraphicsHeight));
}

WindowSize DefaultWindowSize(int desktopWidth, int desktopHeight) {
  if (desktopWidth >= kGraphicsWidth && desktopHeight >= kGraphicsHeight) {
    const int scale = DefaultWindowScale(desktopWidth, desktopHeight);
    return {kGraphicsWidth * scale, kGraphicsHeight * scale};
  }
  const PixelRect area = ScreenArea(desktopWidth, desktopHeight);
  return {area.width, area.height};
}

std::vector<AxisSample> SharpAxis(int sourceLength, int areaLength) {
  std::vector<AxisSample> samples(static_cast<std::size_t>(areaLength));
  if (sourceLength <= 0 || areaLength <= 0) return samples;
  // The ratio rounded up: 320 source pixels over 1000 give a factor of 4, an enlarged length of
  // 1280. Whole enlargement first keeps blending to the borders between source pixels.
  const std::int64_t factor =
      std::max(1, (areaLength + sourceLength - 1) / sourceLength);
  const std::int64_t enlarged = factor * sourceLength;
  // The centre of area pixel i lies at (i + 0.5) * enlarged / areaLength -
  // 0.5 in the enlarged picture, never before its first pixel since the
  // enlarged picture is at least as long as the area; positions are kept in
  // units of 1 / (2 * areaLength) to stay exact.
  const std::int64_t unit = 2 * std::int64_t{areaLength};
  for (int i = 0; i < areaLength; ++i) {
    const std::int64_t position =
        (2 * std::int64_t{i} + 1) * enlarged - areaLength;
    const std::int64_t whole = position / unit;
    const std::int64_t fraction = position % unit;
    // Positions are clamped to the last enlarged pixel, then divided by the factor to get back to
    // the source. With 2 source pixels over 3, the middle one has position 9 and unit 6, so it
    // blends pixels 0 and 1 at weight 128.
    const int first = static_cast<int>(std::min(whole, enlarged - 1) / factor);
    const int second =
        static_cast<int>(std::min(whole + 1, enlarged - 1) / factor);
    const int weight = static_cast<int>((fraction * 256 + unit / 2) / unit);
    AxisSample& sample = samples[static_cast<std::size_t>(i)];
    if (first == second || weight == 0) {
      sample = {first, first, 0};
    } else if (weight == 256) {
      // Rounding can carry the weight up to 256, which means the second pixel alone.
      sample = {second, second, 0};
    } else {
      sample = {first, second, weight};
    }
  }
  return samples;
}

}  // namespace kelvanor
