/*
 * Scales a frame into the screen area of an output by way of two tables, one for columns and one
 * for rows, built once for a given pair of sizes. Each entry holds the source pixels and weight
 * for one output position, so Draw only looks up and blends, while RegionOf searches the same
 * tables in reverse to find what a source change touches. When Fits says a size has changed, the
 * caller needs a new scaler.
 */
#include "frontends/window/sharp_scaler.h"

#include <algorithm>
#include <utility>

namespace kelvanor {
namespace {

std::uint32_t Blend(std::uint32_t first, std::uint32_t second, int weight) {
  if (weight == 0) return first;
  std::uint32_t blended = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((first >> shift) & 0xFF);
    const int b = static_cast<int>((second >> shift) & 0xFF);
    // Adding 128 rounds to the nearest value: 0 and 255 at weight 128 give 32768 >> 8 = 128. Equal
    // channels stay as they are, so two opaque pixels blend to an opaque one.
    const int channel = (a * (256 - weight) + b * weight + 128) >> 8;
    blended |= static_cast<std::uint32_t>(channel) << shift;
  }
  return blended;
}

// The span of area pixels whose samples touch source pixels [begin, end).
std::pair<int, int> SpanOf(const std::vector<AxisSample>& samples, int begin,
                           int end) {
  auto touches = [&](const AxisSample& sample) {
    const bool first = sample.first >= begin && sample.first < end;
    // A second pixel of weight 0 adds no colour, so it must not widen the span.
    const bool second = sample.secondWeight > 0 && sample.second >= begin &&
                        sample.second < end;
    return first || second;
  };
  const auto from = std::find_if(samples.begin(), samples.end(), touches);
  if (from == samples.end()) return {0, 0};
  // Searching from the back makes the end exclusive: with ten samples and the last match at index
  // 6, `rend() - to` is 7.
  const auto to = std::find_if(samples.rbegin(), samples.rend(), touches);
  return {static_cast<int>(from - samples.begin()),
          static_cast<int>(samples.rend() - to)};
}

}  // namespace

// The tables take their lengths from `area_`, which must therefore stay declared before them.
SharpScaler::SharpScaler(int sourceWidth, int sourceHeight, int outputWidth,
                         int outputHeight)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      area_(ScreenArea(outputWidth, outputHeight)),
      columns_(SharpAxis(sourceWidth, area_.width)),
      rows_(SharpAxis(sourceHeight, area_.height)) {}

bool SharpScaler::Fits(int sourceWidth, int sourceHeight, int outputWidth,
                       int outputHeight) const {
  return sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
         outputWidth == outputWidth_ && outputHeight == outputHeight_;
}

PixelRect SharpScaler::RegionOf(const PixelRect& sourceRect) const {
  const auto [left, right] =
      SpanOf(columns_, sourceRect.x, sourceRect.x + sourceRect.width);
  const auto [top, bottom] =
      SpanOf(rows_, sourceRect.y, sourceRect.y + sourceRect.height);
  return {area_.x + left, area_.y + top, right - left, bottom - top};
}

void SharpScaler::Draw(const Frame& source, const PixelRect& region,
                       Frame& output) const {
  // The tables start at the area's corner, hence the subtraction; a region outside the area would
  // index past them.
  for (int y = region.y; y < region.y + region.height; ++y) {
    const AxisSample& row = rows_[static_cast<std::size_t>(y - area_.y)];
    std::uint32_t* line =
        output.pixels.data() + static_cast<std::size_t>(y) * output.width;
    for (int x = region.x; x < region.x + region.width; ++x) {
      const AxisSample& column =
          columns_[static_cast<std::size_t>(x - area_.x)];
      const std::uint32_t upper =
          Blend(source.At(column.first, row.first),
                source.At(column.second, row.first), column.secondWeight);
      // At row weight 0 the lower blend would not count, so it is skipped.
      const std::uint32_t lower =
          row.secondWeight == 0 ? upper
                                : Blend(source.At(column.first, row.second),
                                        source.At(column.second, row.second),
                                        column.secondWeight);
      line[x] = Blend(upper, lower, row.secondWeight);
    }
  }
}

}  // namespace kelvanor
