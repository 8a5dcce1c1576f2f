#include <cstdint>
#include <vector>

#include "console/text_console.h"
#include "schematic/graphics.h"

namespace kelvanor {
namespace {

// A run of pixels x1..x2 on row y whose neighbours on row y + dy are still
// to be scanned.
struct Span {
  int x1;
  int x2;
  int y;
  int dy;
};

// The region as the fill grows: a pixel is inside while it lies on the
// screen, is not of the border colour and has not been filled yet. Filled
// pixels are marked apart from their colour, so a pixel that already has the
// fill colour is filled through like any other.
class FillRegion {
 public:
  FillRegion(std::uint8_t* pixels, std::uint8_t fillColour,
             std::uint8_t borderColour)
      : pixels_(pixels),
        fillColour_(fillColour),
        borderColour_(borderColour),
        filled_(kGraphicsWidth * kGraphicsHeight, false) {}

  bool Inside(int x, int y) const {
    if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) {
      return false;
    }
    const int index = y * kGraphicsWidth + x;
    return pixels_[index] != borderColour_ && !filled_[index];
  }

  void Fill(int x, int y) {
    const int index = y * kGraphicsWidth + x;
    pixels_[index] = fillColour_;
    filled_[index] = true;
  }

 private:
  std::uint8_t* pixels_;
  std::uint8_t fillColour_;
  std::uint8_t borderColour_;
  std::vector<bool> filled_;
};

// The span fill: each row run is filled left and right as far as it goes,
// and only the runs next to it are remembered, so the stack holds spans,
// never single pixels.
void FillFrom(FillRegion& region, int seedX, int seedY) {
  std::vector<Span> pending = {{seedX, seedX, seedY, 1},
                               {seedX, seedX, seedY - 1, -1}};
  while (!pending.empty()) {
    auto [x1, x2, y, dy] = pending.back();
    pending.pop_back();
    int x = x1;
    if (region.Inside(x, y)) {
      while (region.Inside(x - 1, y)) region.Fill(--x, y);
      if (x < x1) pending.push_back({x, x1 - 1, y - dy, -dy});
    }
    while (x1 <= x2) {
      while (region.Inside(x1, y)) region.Fill(x1++, y);
      if (x1 > x) pending.push_back({x, x1 - 1, y + dy, dy});
      if (x1 - 1 > x2) pending.push_back({x2 + 1, x1 - 1, y - dy, -dy});
      ++x1;
      while (x1 < x2 && !region.Inside(x1, y)) ++x1;
      x = x1;
    }
  }
}

}  // namespace

void FloodFill(int x, int y, int fillColour, int borderColour) {
  FillRegion region(Console().screen().MutablePixels(),
                    static_cast<std::uint8_t>(fillColour & 15),
                    static_cast<std::uint8_t>(borderColour & 15));
  if (region.Inside(x, y)) FillFrom(region, x, y);
  Graphics().penX = static_cast<std::int16_t>(x);
  Graphics().penY = static_cast<std::int16_t>(y);
}

}  // namespace kelvanor
