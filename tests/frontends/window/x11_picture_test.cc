#include "frontends/window/x11_picture.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

// Each channel keeps its top bits, as many as its mask has.
TEST(TrueColorPixelTest, CutsEachChannelToTheBitsOfItsMask) {
  const struct {
    unsigned long red, green, blue;
    std::uint32_t colour;
    unsigned long pixel;
  } cases[] = {
      {0x07, 0x38, 0xC0, 0xFFAA5500, 0x15},  // 8 bits: 3 3 2, red lowest
      {0x07, 0x38, 0xC0, 0xFFFFFFFF, 0xFF},
      {0x07, 0x38, 0xC0, 0xFF0000AA, 0x80},
      {0xF800, 0x07E0, 0x001F, 0xFFAA5500, 0xAAA0},  // 16 bits: 5 6 5
      {0xFF0000, 0x00FF00, 0x0000FF, 0xFFAA5501, 0xAA5501},
      {0x3FF00000, 0x000FFC00, 0x000003FF, 0xFFFF0000, 0x3FC00000},  // 10 bits
  };
  for (const auto& pixel : cases) {
    EXPECT_EQ(TrueColorPixel(pixel.colour, pixel.red, pixel.green, pixel.blue),
              pixel.pixel)
        << std::hex << pixel.colour << " " << pixel.red;
  }
}

}  // namespace
}  // namespace kelvanor
