/*
 * Checks the frame around a schematic: black margins, a white border, a blue field and a black
 * panel with white outline and divider. The fixture draws the frame for the order under test, and
 * ExpectedColour works out each pixel's colour from its coordinates alone for the full sweep. The
 * second test probes edges with literal positions, independently of that function, and checks the
 * painter's state after drawing.
 */
#include "schematic/schematic_frame.h"

#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"
#include "graphics/painter.h"

namespace kelvanor::testing {
namespace {

struct FrameCase {
  FilterOrder order;
  int panelTop;
  int panelBottom;
};

void PrintTo(const FrameCase& frame, std::ostream* out) {
  *out << "order " << static_cast<int>(frame.order);
}

class SchematicFrameTest : public GraphicsTest,
                           public ::testing::WithParamInterface<FrameCase> {
 protected:
  SchematicFrameTest() {
    painter = dialogue.console.EnterGraphicsScreen();
    DrawSchematicFrame(painter, PanelGeometryFor(GetParam().order));
  }

  // The colour every pixel of the frame must have.
  std::uint8_t ExpectedColour(int x, int y) const {
    const int top = GetParam().panelTop, bottom = GetParam().panelBottom;
    const bool onBorder = ((x == 1 || x == 638) && y >= 18 && y <= 463) ||
                          ((y == 18 || y == 463) && x >= 1 && x <= 638);
    // The order of the returns matters, as each one narrows the area left for the next. For the
    // third order, (75, 300) passes them all and is white as part of the divider, while (76, 300)
    // is black.
    if (onBorder) return kWhite;
    if (x < 1 || x > 638 || y < 18 || y > 463) return kBlack;
    if (x < 8 || x > 195 || y < top || y > bottom) return kBlue;
    const bool onPanelOutline =
        x == 8 || x == 195 || y == top || y == bottom || x == 75;
    return onPanelOutline ? kWhite : kBlack;
  }
};

TEST_P(SchematicFrameTest, EveryPixelIsMarginBorderFieldPanelOrDivider) {
  int wrong = 0;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      // The short circuit counts mismatches only, and just the first five are reported one by one.
      if (Pixel(x, y) != ExpectedColour(x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                      << int(Pixel(x, y)) << ", not "
                      << int(ExpectedColour(x, y));
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(SchematicFrameTest, ProbesOfMarginsFieldAndPanel) {
  const int top = GetParam().panelTop, bottom = GetParam().panelBottom;
  for (int y : {0, 17, 240, 464, 479}) {
    EXPECT_EQ(Pixel(0, y), kBlack);
    EXPECT_EQ(Pixel(639, y), kBlack);
  }
  EXPECT_EQ(Pixel(320, 17), kBlack);
  EXPECT_EQ(Pixel(320, 464), kBlack);
  EXPECT_EQ(Pixel(1, 18), kWhite);
  EXPECT_EQ(Pixel(638, 463), kWhite);
  EXPECT_EQ(Pixel(2, 19), kBlue);
  EXPECT_EQ(Pixel(637, 462), kBlue);
  EXPECT_EQ(Pixel(9, top + 1), kBlack);
  EXPECT_EQ(Pixel(194, bottom - 1), kBlack);
  EXPECT_EQ(Pixel(75, top), kWhite);
  EXPECT_EQ(Pixel(75, (top + bottom) / 2), kWhite);
  EXPECT_EQ(Pixel(75, bottom), kWhite);
  // The pen must be left at the lower end of the divider, so another order of strokes can fail
  // here even if the pixels agree.
  EXPECT_EQ(painter.state().penX, 75);
  EXPECT_EQ(painter.state().penY, bottom);
  EXPECT_EQ(painter.state().currentColour, kWhite);
}

// With 16 pixels to a text row, the third order's rows 17 to 27 cover y 256 to 431, inside its
// panel.
INSTANTIATE_TEST_SUITE_P(
    ThreeOrders, SchematicFrameTest,
    ::testing::Values(FrameCase{FilterOrder::kFirst, 280, 385},
                      FrameCase{FilterOrder::kSecond, 280, 420},
                      FrameCase{FilterOrder::kThird, 250, 435}));

}  // namespace
}  // namespace kelvanor::testing
