#include "platform/terminal/braille.h"

#include <array>
#include <cstdlib>

#include "console/palette.h"

namespace kelvanor {
namespace {

constexpr int kColourCount = 16;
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

}  // namespace

CellLook BrailleOfCell(std::span<const std::uint8_t> pixels, int row,
                       int column) {
  const std::uint8_t* cellOrigin = pixels.data() +
                                   (row - 1) * kCellHeight * kGraphicsWidth +
                                   (column - 1) * kCellWidth;
  auto pixelAt = [cellOrigin](int x, int y) {
    return static_cast<std::uint8_t>(cellOrigin[y * kGraphicsWidth + x] & 15);
  };

  ColourCounts counts{};
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) ++counts[pixelAt(x, y)];
  }
  const std::uint8_t field = MostFrequentColour(counts);

  char32_t dots = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      if (pixelAt(x, y) != field) {
        dots |= kDotBit[y / kBrailleDotHeight][x / kBrailleDotWidth];
      }
    }
  }
  return {kBrailleBlank + dots, LineColour(counts, field), field};
}

}  // namespace kelvanor
