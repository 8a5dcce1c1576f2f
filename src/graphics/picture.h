#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor {

// The largest whole-number zoom of the screen's pictures, in the window and
// in the files the command line writes.
inline constexpr int kLargestScale = 16;

// A picture of PC palette indices (see graphics/palette.h), row major: the
// screens' framebuffer, the text screen as a monitor shows it, an exported
// picture.
struct Picture {
  Picture() = default;
  // `widthPixels` x `heightPixels` pixels, all of `colour`.
  Picture(int widthPixels, int heightPixels, std::uint8_t colour = 0);

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool Contains(int x, int y) const {
    return x >= 0 && x < width && y >= 0 && y < height;
  }
  // (x, y) must lie in the picture.
  std::uint8_t At(int x, int y) const { return pixels[Index(x, y)]; }
  std::uint8_t& At(int x, int y) { return pixels[Index(x, y)]; }
  bool operator==(const Picture&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * width + x;
  }
};

// Each pixel `scale` x `scale` pixels, as a whole-number zoom shows it;
// `scale` is at least 1.
Picture Scaled(const Picture& picture, int scale);

}  // namespace kelvanor
