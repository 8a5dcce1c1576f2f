/*
 * Scales the framebuffer to a picture's size and supplies the colours to draw it in. ScaledIndices
 * picks an existing palette index for each pixel and never blends, so its result still needs a
 * PictureColours table. Greys change that table alone, and the indices are the same with or
 * without colours.
 */
#include "frontends/terminal/picture_pixels.h"

#include <algorithm>
#include <utility>

#include "console/screen_model.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

// The weights of a monochrome VGA monitor's sum of red, green and blue, in
// hundredths.
constexpr int kRedWeight = 30;
constexpr int kGreenWeight = 59;
constexpr int kBlueWeight = 11;

std::uint32_t GreyOf(std::uint32_t colour) {
  // The weights add up to 100, so a grey never exceeds 255, and the 50 rounds to the nearest
  // level: 0xAA0000 gives (5100 + 50) / 100 = 51, or 0x333333.
  const int grey = (kRedWeight * static_cast<int>(colour >> 16 & 0xFF) +
                    kGreenWeight * static_cast<int>(colour >> 8 & 0xFF) +
                    kBlueWeight * static_cast<int>(colour & 0xFF) + 50) /
                   100;
  const auto level = static_cast<std::uint32_t>(grey);
  return level << 16 | level << 8 | level;
}

std::uint8_t MostFrequent(const std::array<int, 16>& counts) {
  // max_element returns the first of equal counts, so ties go to the lower index.
  return static_cast<std::uint8_t>(
      std::max_element(counts.begin(), counts.end()) - counts.begin());
}

std::uint8_t BackgroundOf(std::span<const std::uint8_t> pixels) {
  std::array<int, 16> counts{};
  for (const std::uint8_t index : pixels) ++counts[index & 15];
  return MostFrequent(counts);
}

// The block [x0, x1) x [y0, y1) of the framebuffer as one colour.
std::uint8_t BlockColour(std::span<const std::uint8_t> pixels, int x0, int x1,
                         int y0, int y1, std::uint8_t background) {
  std::array<int, 16> counts{};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++counts[pixels[static_cast<std::size_t>(y) * kGraphicsWidth + x] & 15];
    }
  }
  // With the background's count cleared, a single other pixel wins the block: seven of the
  // background and one of colour 15 give 15. A block of background alone is left with zeros and
  // falls back to it.
  counts[background] = 0;
  const std::uint8_t other = MostFrequent(counts);
  return counts[other] > 0 ? other : background;
}

// The framebuffer's pixels [first, last) that the picture's pixel `at` of
// `count` covers along one axis of `length` pixels: at least one.
std::pair<int, int> Span(int at, int count, int length) {
  // Shrinking 640 pixels to 400, pixel 0 covers [0, 1) and pixel 1 covers [1, 3), so neighbouring
  // spans meet without a gap. When enlarging, the end can equal the start, and the max keeps one
  // pixel.
  const int first = at * length / count;
  return {first, std::max(first + 1, (at + 1) * length / count)};
}

}  // namespace

PictureColours PictureColoursOf(bool coloursWanted) {
  PictureColours colours = kVgaPalette;
  if (!coloursWanted) {
    std::transform(colours.begin(), colours.end(), colours.begin(), GreyOf);
  }
  return colours;
}

std::vector<std::uint8_t> ScaledIndices(std::span<const std::uint8_t> pixels,
                                        PixelSize size) {
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(size.width) *
                                   size.height);
  // Both axes need the same factor: 1280 x 960 is copied, while 1280 x 480 goes through the
  // blocks.
  const bool whole =
      size.width % kGraphicsWidth == 0 && size.height % kGraphicsHeight == 0 &&
      size.width / kGraphicsWidth == size.height / kGraphicsHeight;
  // Counted over the whole framebuffer, so all blocks agree on one background; plain copying does
  // not need it.
  const std::uint8_t background = whole ? 0 : BackgroundOf(pixels);
  for (int y = 0; y < size.height; ++y) {
    const auto [y0, y1] = Span(y, size.height, kGraphicsHeight);
    std::uint8_t* line =
        scaled.data() + static_cast<std::size_t>(y) * size.width;
    for (int x = 0; x < size.width; ++x) {
      if (whole) {
        line[x] = pixels[static_cast<std::size_t>(y0) * kGraphicsWidth +
                         x * kGraphicsWidth / size.width] &
                  15;
      } else {
        const auto [x0, x1] = Span(x, size.width, kGraphicsWidth);
        line[x] = BlockColour(pixels, x0, x1, y0, y1, background);
      }
    }
  }
  return scaled;
}

}  // namespace kelvanor
