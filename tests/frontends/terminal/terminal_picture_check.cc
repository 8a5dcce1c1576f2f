// Compares a screenshot of a terminal showing the graphics screen as pixels
// with the program's own headless snapshot of that screen: the snapshot,
// each pixel SCALE x SCALE times, must stand somewhere in the screenshot,
// every pixel in the colour of its palette index as near as the terminal's
// colours come: sixel gives them in whole percents, which the terminal
// turns back into levels of 255 within 1 of the palette's. The terminal's
// text cursor may cover one cell of it.
// Usage: terminal_picture_check SCREENSHOT.xwd SNAPSHOT.png SCALE
// Exit status 0 when they match, 1 when not, 2 on a usage or file error.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "frontends/png_picture.h"
#include "frontends/xwd_image.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kColourTolerance = 1;
// The largest text cell of the terminals tested (xterm's fixed fonts).
constexpr int kCursorWidth = 10;
constexpr int kCursorHeight = 20;

// The palette index of a colour, or -1 when it is none of the palette's.
int PaletteIndexOf(std::uint32_t argb) {
  for (int i = 0; i < 16; ++i) {
    bool near = true;
    for (int shift : {16, 8, 0}) {
      const int a = static_cast<int>(argb >> shift & 0xFF);
      const int b = static_cast<int>(kVgaPalette[i] >> shift & 0xFF);
      near = near && std::abs(a - b) <= kColourTolerance;
    }
    if (near) return i;
  }
  return -1;
}

struct Placement {
  int x = 0;
  int y = 0;
  int matches = -1;
};

// Where the scaled snapshot stands: the offset at which a sample of its
// pixels matches best.
Placement FindPicture(const Frame& shot, const Frame& snapshot, int scale) {
  Placement best;
  const int width = snapshot.width * scale;
  const int height = snapshot.height * scale;
  for (int y = 0; y + height <= shot.height; ++y) {
    for (int x = 0; x + width <= shot.width; ++x) {
      int matches = 0;
      for (int sy = 0; sy < snapshot.height; sy += 37) {
        for (int sx = 0; sx < snapshot.width; sx += 23) {
          matches += PaletteIndexOf(shot.At(x + sx * scale, y + sy * scale)) ==
                     PaletteIndexOf(snapshot.At(sx, sy));
        }
      }
      if (matches > best.matches) best = {x, y, matches};
    }
  }
  return best;
}

int Compare(const Frame& shot, const Frame& snapshot, int scale) {
  const Placement at = FindPicture(shot, snapshot, scale);
  if (at.matches < 0) {
    std::cerr << "the screenshot is smaller than the scaled snapshot\n";
    return 1;
  }
  int differing = 0;
  int left = shot.width, top = shot.height, right = -1, bottom = -1;
  for (int y = 0; y < snapshot.height * scale; ++y) {
    for (int x = 0; x < snapshot.width * scale; ++x) {
      const int expected = PaletteIndexOf(snapshot.At(x / scale, y / scale));
      if (PaletteIndexOf(shot.At(at.x + x, at.y + y)) == expected) continue;
      ++differing;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  std::cout << "picture at " << at.x << "," << at.y << ": " << differing
            << " pixels differ";
  if (differing > 0) {
    std::cout << " within " << right - left + 1 << " x " << bottom - top + 1
              << " at " << left << "," << top;
  }
  std::cout << "\n";
  const bool onlyTheCursor = differing == 0 || (right - left < kCursorWidth &&
                                                bottom - top < kCursorHeight);
  return onlyTheCursor ? 0 : 1;
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  using namespace kelvanor;
  int scale = 0;
  if (argc != 4 ||
      std::from_chars(argv[3],
                      argv[3] + std::char_traits<char>::length(argv[3]), scale)
              .ec != std::errc() ||
      scale < 1) {
    std::cerr << "usage: terminal_picture_check SCREENSHOT.xwd SNAPSHOT.png "
                 "SCALE\n";
    return 2;
  }
  std::string error;
  const std::optional<testing::XwdImage> shot =
      testing::ReadXwdImage(argv[1], error);
  const std::optional<Frame> snapshot =
      shot ? testing::ReadPngPicture(argv[2], error) : std::nullopt;
  if (!shot || !snapshot) {
    std::cerr << error << "\n";
    return 2;
  }
  return Compare(shot->frame, *snapshot, scale);
}
