#include "frontends/window/sharp_scaler.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Every pixel a different colour, so that any misplaced pixel shows.
Frame Numbered(int width, int height) {
  Frame frame{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      frame.pixels.push_back(0xFF000000 | static_cast<std::uint32_t>(y) << 12 |
                             static_cast<std::uint32_t>(x));
    }
  }
  return frame;
}

Frame Blank(int width, int height, std::uint32_t colour = kBlack) {
  return {width, height,
          std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height,
                                     colour)};
}

Frame Scaled(const Frame& source, int outputWidth, int outputHeight) {
  const SharpScaler scaler(source.width, source.height, outputWidth,
                           outputHeight);
  Frame output = Blank(outputWidth, outputHeight);
  scaler.Draw(source, scaler.area(), output);
  return output;
}

// Windows resized below a pixel of the picture (they once had pixels
// written past their frame): the picture is drawn within the output or not
// at all, and the rest stays as it was.
TEST(SharpScalerTest, DrawsWithinOutputsOfAnySize) {
  const Frame source = Numbered(640, 480);
  constexpr std::uint32_t kUntouched = 0xFF123456;
  const struct {
    int width;
    int height;
  } kSizes[] = {{1, 1},   {2, 2},   {3, 3},   {4, 2},   {4, 3},
                {640, 1}, {640, 2}, {1, 480}, {2, 640}, {5, 1000}};
  for (const auto& size : kSizes) {
    const SharpScaler scaler(640, 480, size.width, size.height);
    const PixelRect& area = scaler.area();
    EXPECT_TRUE(area.x >= 0 && area.y >= 0 &&
                area.x + area.width <= size.width &&
                area.y + area.height <= size.height)
        << size.width << " x " << size.height;
    Frame output = Blank(size.width, size.height, kUntouched);
    scaler.Draw(source, area, output);
    ASSERT_EQ(output.pixels.size(),
              static_cast<std::size_t>(size.width) * size.height);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const bool inArea = x >= area.x && x < area.x + area.width &&
                            y >= area.y && y < area.y + area.height;
        if (!inArea) {
          ASSERT_EQ(output.At(x, y), kUntouched) << x << "," << y;
        }
      }
    }
  }
}

TEST(SharpScalerTest, WholeMultiplesRepeatEachPixel) {
  const Frame source = Numbered(640, 480);
  for (int factor : {1, 2}) {
    const Frame output = Scaled(source, 640 * factor, 480 * factor);
    for (int y = 0; y < output.height; ++y) {
      for (int x = 0; x < output.width; ++x) {
        ASSERT_EQ(output.At(x, y), source.At(x / factor, y / factor))
            << factor << ": " << x << ", " << y;
      }
    }
  }
}

TEST(SharpScalerTest, KeepsTheBordersOfTheAreaBlack) {
  const Frame source = Blank(640, 480, kWhite);
  const Frame output = Scaled(source, 1000, 480);  // area x 180 to 819
  for (int y : {0, 240, 479}) {
    EXPECT_EQ(output.At(179, y), kBlack);
    EXPECT_EQ(output.At(180, y), kWhite);
    EXPECT_EQ(output.At(819, y), kWhite);
    EXPECT_EQ(output.At(820, y), kBlack);
  }
}

// The text screen's 400 lines on 480: area line 2 is 85/256 of source line
// 1 and 171/256 of line 2, line 3 171/256 of line 2 and 85/256 of line 3;
// the others are source lines unchanged.
TEST(SharpScalerTest, BlendsOnlyTheLinesBetweenTextLines) {
  Frame source = Blank(640, 400);
  for (int x = 0; x < 640; ++x) {
    source.pixels[1 * 640 + x] = 0xFFFF0000;
    source.pixels[3 * 640 + x] = 0xFF0000FF;
  }
  const Frame output = Scaled(source, 640, 480);
  EXPECT_EQ(output.At(5, 0), kBlack);
  EXPECT_EQ(output.At(5, 1), 0xFFFF0000u);
  EXPECT_EQ(output.At(5, 2), 0xFF550000u);  // (255 * 85 + 128) >> 8 = 0x55
  EXPECT_EQ(output.At(5, 3), 0xFF000055u);
  EXPECT_EQ(output.At(5, 4), 0xFF0000FFu);
  EXPECT_EQ(output.At(5, 5), kBlack);
}

TEST(SharpScalerTest, RegionOfACellCoversEveryPixelItInfluences) {
  const Frame source = Numbered(640, 400);
  const SharpScaler scaler(640, 400, 640, 480);
  // Text row 1, column 3: source lines 0 to 15 reach area lines 0 to 18;
  // line 19 is source line 16 alone.
  const PixelRect region = scaler.RegionOf({16, 0, 8, 16});
  EXPECT_EQ(region, (PixelRect{16, 0, 8, 19}));

  // Changing a cell and drawing only its region gives the whole picture.
  for (const PixelRect& cell :
       {PixelRect{16, 0, 8, 16}, PixelRect{360, 256, 8, 16},
        PixelRect{632, 384, 8, 16}}) {
    Frame changed = source;
    Fill(changed, cell, kWhite);
    Frame partial = Scaled(source, 640, 480);
    scaler.Draw(changed, scaler.RegionOf(cell), partial);
    EXPECT_EQ(partial.pixels, Scaled(changed, 640, 480).pixels)
        << cell.x << ", " << cell.y;
  }
}

TEST(SharpScalerTest, RegionLiesInsideTheLetterboxedArea) {
  const SharpScaler scaler(640, 480, 1920, 1080);  // area 1440 x 1080 at 240
  EXPECT_EQ(scaler.RegionOf({0, 0, 8, 16}).x, 240);
  const PixelRect last = scaler.RegionOf({632, 464, 8, 16});
  EXPECT_EQ(last.x + last.width, 1680);
  EXPECT_EQ(last.y + last.height, 1080);
}

}  // namespace
}  // namespace kelvanor
