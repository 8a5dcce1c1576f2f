#include "frontends/terminal/braille.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kColourCount = 16;
// A braille character has 2 x 4 dots, so at scale 1 each dot stands for a
// block of 4 x 4 pixels of the 8 x 16 cell.
constexpr int kDotPixels = kCellWidth / 2;
using ColourCounts = std::array<int, kColourCount>;

// Unicode numbers the eight braille dots 1 to 8 down the left column (1, 2,
// 3, 7) and then the right one (4, 5, 6, 8); this is the bit of each dot by
// its place in the cell.
constexpr std::array<std::array<char32_t, 2>, 4> kDotBit = {{
    {0x01, 0x08},
    {0x02, 0x10},
    {0x04, 0x20},
    {0x40, 0x80},
}};

// Perceived brightness of a palette colour, in thousandths of a level.
constexpr int Brightness(std::uint8_t colour) {
  const std::uint32_t rgb = kVgaPalette[colour];
  const int red = static_cast<int>((rgb >> 16) & 0xFF);
  const int green = static_cast<int>((rgb >> 8) & 0xFF);
  const int blue = static_cast<int>(rgb & 0xFF);
  return 299 * red + 587 * green + 114 * blue;
}

// Ties go to the lower colour number, so the choice never depends on the
// order in which pixels were counted.
std::uint8_t MostFrequentColour(const ColourCounts& counts) {
  std::uint8_t best = 0;
  for (std::uint8_t colour = 1; colour < kColourCount; ++colour) {
    if (counts[colour] > counts[best]) best = colour;
  }
  return best;
}

// Equal contrast goes to the more frequent colour, then to the lower number.
std::uint8_t LineColour(const ColourCounts& counts, std::uint8_t field) {
  std::uint8_t best = field;
  int bestContrast = -1;
  for (std::uint8_t colour = 0; colour < kColourCount; ++colour) {
    if (colour == field || counts[colour] == 0) continue;
    const int contrast = std::abs(Brightness(colour) - Brightness(field));
    if (contrast > bestContrast ||
        (contrast == bestContrast && counts[colour] > counts[best])) {
      best = colour;
      bestContrast = contrast;
    }
  }
  return best;
}

// The pixels [first, end) along one axis that dot number `dot` of that
// axis stands for at `scale`: 4 / scale of them, at least the one it lies on.
struct PixelSpan {
  int first = 0;
  int end = 0;
};

PixelSpan DotSpan(int dot, int scale) {
  const int first = dot * kDotPixels / scale;
  return {first, std::max(first + 1, (dot + 1) * kDotPixels / scale)};
}

}  // namespace

CellLook BrailleOfScaledCell(std::span<const std::uint8_t> pixels, int scale,
                             int row, int column) {
  std::array<PixelSpan, 2> dotColumns;
  for (int i = 0; i < 2; ++i) {
    dotColumns[i] = DotSpan(column * 2 + i, scale);
  }
  std::array<PixelSpan, 4> dotRows;
  for (int j = 0; j < 4; ++j) dotRows[j] = DotSpan(row * 4 + j, scale);
  auto pixelAt = [&pixels](int x, int y) {
    return static_cast<std::uint8_t>(pixels[y * kGraphicsWidth + x] & 15);
  };
  auto forEachPixelOfDot = [&](int i, int j, auto&& visit) {
    for (int y = dotRows[j].first; y < dotRows[j].end; ++y) {
      for (int x = dotColumns[i].first; x < dotColumns[i].end; ++x) {
        visit(pixelAt(x, y));
      }
    }
  };

  ColourCounts counts{};
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 2; ++i) {
      forEachPixelOfDot(i, j,
                        [&counts](std::uint8_t colour) { ++counts[colour]; });
    }
  }
  const std::uint8_t field = MostFrequentColour(counts);

  char32_t dots = 0;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 2; ++i) {
      forEachPixelOfDot(i, j, [&](std::uint8_t colour) {
        if (colour != field) dots |= kDotBit[j][i];
      });
    }
  }
  if (dots == 0) return {U' ', field, field};
  return {kBrailleBlank + dots, LineColour(counts, field), field};
}

CellLook BrailleOfCell(std::span<const std::uint8_t> pixels, int row,
                       int column) {
  return BrailleOfScaledCell(pixels, 1, row - 1, column - 1);
}

}  // namespace kelvanor
