/*
 * Checks the arithmetic that places a 4:3 screen in a window or on a desktop and stretches its
 * pixels to the area found. ScreenArea gives the centred rectangle, the default window functions
 * pick a starting size, and SharpAxis gives for each output position along one axis the two source
 * pixels to blend and the weight of the second. All of it is integer results from plain numbers,
 * so no window is opened.
 */
#include "frontends/window/frame_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kelvanor {
namespace {

struct AreaCase {
  int outputWidth;
  int outputHeight;
  PixelRect expected;
};

// The tighter side sets the size and the rest is split evenly: at 1920 x 1080 the width is 1080 *
// 4 / 3 = 1440, which leaves 480 and so x = 240.
TEST(ScreenAreaTest, IsTheLargestCentredFourByThreeArea) {
  for (const AreaCase& c : {
           AreaCase{640, 480, {0, 0, 640, 480}},
           AreaCase{1280, 960, {0, 0, 1280, 960}},
           AreaCase{1920, 1080, {240, 0, 1440, 1080}},  // pillarbox
           AreaCase{800, 800, {0, 100, 800, 600}},      // letterbox
           AreaCase{641, 481, {0, 0, 641, 480}},
           AreaCase{3840, 2160, {480, 0, 2880, 2160}},
       }) {
    EXPECT_EQ(ScreenArea(c.outputWidth, c.outputHeight), c.expected)
        << c.outputWidth << " x " << c.outputHeight;
  }
}

// Sizes round down, so an output of 1 x 1 gets a height of 0; callers must cope with an empty
// area. At 640 x 1 the width is 4 / 3, cut to 1, and x is 639 / 2 = 319.
TEST(ScreenAreaTest, LiesWithinEveryOutputEvenBelowAPixelOfIt) {
  for (const AreaCase& c : {
           AreaCase{1, 1, {0, 0, 1, 0}},
           AreaCase{3, 3, {0, 0, 3, 2}},
           AreaCase{4, 2, {1, 0, 2, 2}},
           AreaCase{640, 1, {319, 0, 1, 1}},
           AreaCase{0, 0, {0, 0, 0, 0}},
       }) {
    EXPECT_EQ(ScreenArea(c.outputWidth, c.outputHeight), c.expected)
        << c.outputWidth << " x " << c.outputHeight;
  }
  // Tries all small sizes, where rounding up by one pixel would push the area over the edge.
  for (int width = 0; width <= 40; ++width) {
    for (int height = 0; height <= 40; ++height) {
      const PixelRect area = ScreenArea(width, height);
      EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.width <= width &&
                  area.y + area.height <= height)
          << width << " x " << height;
    }
  }
}

// The smaller of the two quotients by 640 and 480 decides: 1920 x 1050 gives 3 and 2, hence 2. One
// pixel less than 1280 in width drops the scale to 1.
TEST(DefaultWindowScaleTest, IsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(DefaultWindowScale(1920, 1050), 2);
  EXPECT_EQ(DefaultWindowScale(1280, 960), 2);
  EXPECT_EQ(DefaultWindowScale(1279, 960), 1);
  EXPECT_EQ(DefaultWindowScale(3840, 2100), 4);
  EXPECT_EQ(DefaultWindowScale(2560, 1400), 2);
  EXPECT_EQ(DefaultWindowScale(800, 400), 1);  // never below 1
}

TEST(DefaultWindowSizeTest, FitsTheDesktopAt4To3) {
  const struct {
    int desktopWidth, desktopHeight;
    WindowSize size;
  } cases[] =
      {
          {1920, 1050, {1280, 960}},  // the whole multiple
          {640, 480, {640, 480}},
          {640, 400, {533, 400}},  // smaller: the largest 4:3 that fits
          {800, 400, {533, 400}},
          {600, 480, {600, 450}},
          {320, 200, {266, 200}},
      };
  // A desktop too small for 640 x 480 gets a fractional size instead of the minimum scale of 1: a
  // height of 400 allows 400 * 4 / 3 = 533 columns.
  for (const auto& desktop : cases) {
    EXPECT_EQ(DefaultWindowSize(desktop.desktopWidth, desktop.desktopHeight),
              desktop.size)
        << desktop.desktopWidth << " x " << desktop.desktopHeight;
  }
}

TEST(SharpAxisTest, WholeMultiplesRepeatPixelsWithoutBlending) {
  // At factor 3, outputs 3, 4 and 5 all show source pixel 1, and a second weight of 0 means
  // nothing is mixed in.
  for (int factor : {1, 2, 3}) {
    const auto samples = SharpAxis(640, 640 * factor);
    ASSERT_EQ(samples.size(), 640u * factor);
    for (int i = 0; i < 640 * factor; ++i) {
      EXPECT_EQ(samples[i].first, i / factor) << factor << " " << i;
      EXPECT_EQ(samples[i].secondWeight, 0) << factor << " " << i;
    }
  }
}

// 400 text lines on 480: enlarged twice to 800 lines and scaled down by
// 5/3, so two of every six lines blend neighbouring source lines.
TEST(SharpAxisTest, TextLinesOnTheFourByThreeArea) {
  const auto samples = SharpAxis(400, 480);
  ASSERT_EQ(samples.size(), 480u);
  EXPECT_EQ(samples[0], (AxisSample{0, 0, 0}));
  EXPECT_EQ(samples[1], (AxisSample{1, 1, 0}));
  EXPECT_EQ(samples[2], (AxisSample{1, 2, 171}));
  EXPECT_EQ(samples[3], (AxisSample{2, 3, 85}));
  EXPECT_EQ(samples[4], (AxisSample{3, 3, 0}));
  EXPECT_EQ(samples[5], (AxisSample{4, 4, 0}));
  EXPECT_EQ(samples[6], (AxisSample{5, 5, 0}));
  EXPECT_EQ(samples[479], (AxisSample{399, 399, 0}));
}

TEST(SharpAxisTest, EverySourcePixelShowsInOrder) {
  for (const auto& [source, area] :
       {std::pair{400, 480}, std::pair{640, 1440}, std::pair{480, 1080},
        std::pair{640, 700}, std::pair{480, 2160}, std::pair{640, 320}}) {
    // The pairs include odd ratios and one reduction, 640 to 320. Samples may not step backwards,
    // may blend only neighbours with a weight from 0 to 256, and must start at the first source
    // pixel and end at the last.
    const auto samples = SharpAxis(source, area);
    int previous = 0;
    for (const AxisSample& sample : samples) {
      EXPECT_GE(sample.first, previous);
      EXPECT_LE(sample.second - sample.first, 1);
      EXPECT_GE(sample.secondWeight, 0);
      EXPECT_LE(sample.secondWeight, 256);
      previous = sample.first;
    }
    EXPECT_EQ(samples.front().first, 0);
    EXPECT_EQ(samples.back().second, source - 1) << source << " " << area;
  }
}

}  // namespace
}  // namespace kelvanor
