/*
 * Draws three filter schematics on a test console and checks the finished screen against
 * hand-written pixels, the drawing plans and the connectivity of the white lines. One table row
 * per filter order supplies the drawing function, the plan and the expected points, and the first
 * suite runs its tests over each row. Drawing always comes first, since the checks read the screen
 * it leaves. A second suite redraws a single line or circle on an empty picture to learn which of
 * its pixels a label should have covered, then looks for those pixels in the full schematic.
 */
#include "schematic/schematics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphics_fixture.h"
#include "graphics/painter.h"
#include "graphics/turtle.h"
#include "schematic/schematic_frame.h"
#include "schematic/schematic_plan.h"

namespace kelvanor::testing {
namespace {

// One expected screen pixel, counted from 0 at the top left, so the last one on the screen is
// (639, 479).
struct Probe {
  int x, y;
  std::uint8_t colour;
};

struct Where {
  int x, y;
};

// What the tests need to know of one order. The points are written out by hand and not taken from
// the plan, so a wrong coordinate in the plan shows up as a failure; moving a part of a circuit
// means updating them here as well.
struct OrderCase {
  const char* name;
  void (*draw)(TextConsole&);
  // Source of the labels, the turtle strings and the order number that selects the panel geometry.
  const SchematicPlan& (*plan)();
  // Text row, counted from 1, on which drawing must leave the cursor.
  int cursorRow;
  // Pixels of the circuit: anchors, path vertices and gaps.
  std::vector<Probe> probes;
  // Each group is one connected white drawing; no two groups touch, as
  // the capacitor plates do not.
  std::vector<std::vector<Where>> separateDrawings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; failures then show the name instead of raw bytes.
void PrintTo(const OrderCase& order, std::ostream* out) { *out << order.name; }

// A capacitor appears as white probes on both plates and a blue one between them: in the first
// order x = 143 and x = 148 are white and (145, 115) is blue. Those plates also end one group and
// begin the next. Where the circuit joins both plates by another way, as at x = 300 and x = 304 in
// the third order, they share a group, and the blue probe at (302, 126) alone guards the gap.
const std::vector<OrderCase>& OrderCases() {
  static const std::vector<OrderCase> cases = {
      {"FirstOrder",
       DrawFirstOrderSchematic,
       FirstOrderSchematicPlan,
       12,
       {{390, 147, kWhite}, {480, 147, kWhite}, {486, 147, kWhite},
        {100, 112, kWhite}, {218, 113, kWhite}, {143, 105, kWhite},
        {148, 125, kWhite}, {145, 115, kBlue},  {223, 155, kWhite},
        {213, 205, kWhite}, {335, 240, kWhite}, {385, 250, kWhite},
        {208, 240, kWhite}, {228, 240, kWhite}, {211, 245, kWhite},
        {222, 250, kWhite}, {218, 242, kBlue},  {360, 124, kWhite},
        {360, 125, kWhite}, {360, 165, kWhite}, {360, 166, kWhite},
        {273, 245, kWhite}, {425, 245, kWhite}, {360, 80, kWhite}},
       {{{97, 115}, {143, 105}},
        {{148, 105},
         {218, 113},
         {208, 240},
         {319, 95},
         {390, 147},
         {360, 80},
         {360, 206},
         {486, 147},
         {335, 240},
         {273, 200}},
        {{211, 245}},
        {{214, 250}}}},
      {"SecondOrder",
       DrawSecondOrderSchematic,
       SecondOrderSchematicPlan,
       12,
       {{175, 35, kWhite},  {265, 35, kWhite},  {270, 30, kWhite},
        {280, 40, kWhite},  {325, 35, kWhite},  {425, 35, kWhite},
        {425, 156, kWhite}, {200, 125, kWhite}, {205, 105, kWhite},
        {202, 115, kBlue},  {145, 115, kBlue},  {318, 115, kWhite},
        {255, 155, kWhite}, {245, 165, kWhite}, {250, 210, kWhite},
        {250, 240, kWhite}, {235, 240, kWhite}, {263, 240, kWhite},
        {519, 147, kWhite}, {512, 147, kWhite}, {300, 245, kWhite},
        {175, 113, kWhite}},
       {{{97, 115}, {143, 105}},
        {{148, 105},
         {175, 113},
         {200, 105},
         {205, 105},
         {250, 240},
         {235, 240},
         {175, 35},
         {425, 35},
         {319, 95},
         {519, 147},
         {360, 80},
         {360, 206},
         {335, 240}}}},
      {"ThirdOrder",
       DrawThirdOrderSchematic,
       ThirdOrderSchematicPlan,
       15,
       {{40, 115, kWhite},  {84, 135, kWhite},  {87, 138, kWhite},
        {84, 191, kWhite},  {89, 191, kWhite},  {85, 199, kWhite},
        {144, 146, kWhite}, {165, 126, kWhite}, {144, 147, kWhite},
        {156, 100, kWhite}, {156, 154, kWhite}, {235, 126, kWhite},
        {124, 196, kWhite}, {180, 196, kWhite}, {200, 125, kWhite},
        {42, 115, kBlue},   {237, 126, kBlue},  {302, 126, kBlue},
        {300, 126, kWhite}, {394, 126, kWhite}, {415, 137, kWhite},
        {394, 158, kWhite}, {505, 137, kWhite}, {270, 127, kWhite},
        {270, 77, kWhite},  {456, 77, kWhite},  {339, 201, kWhite},
        {344, 202, kWhite}, {340, 212, kWhite}, {339, 203, kBlue},
        {374, 197, kWhite}, {456, 138, kWhite}, {399, 146, kWhite},
        {398, 129, kWhite}, {463, 305, kWhite}, {483, 418, kWhite},
        {405, 303, kWhite}, {404, 303, kBlue},  {498, 416, kWhite},
        {499, 416, kBlue},  {426, 301, kWhite}},
       {{{17, 115}, {40, 110}},
        {{44, 110},
         {84, 113},
         {79, 191},
         {144, 105},
         {165, 126},
         {156, 96},
         {156, 159},
         {124, 196},
         {200, 124},
         {235, 121}},
        {{239, 121},
         {270, 124},
         {300, 121},
         {304, 121},
         {339, 124},
         {334, 202},
         {394, 116},
         {415, 137},
         {406, 112},
         {406, 161},
         {374, 197},
         {456, 137},
         {510, 137},
         {350, 77}},
        {{418, 295}, {405, 303}, {498, 416}, {438, 305}},
        {{424, 303}}}},
  };
  return cases;
}

class SchematicTest : public GraphicsTest,
                      public ::testing::WithParamInterface<OrderCase> {
 protected:
  // Gathers the labels of all layers into one list, in layer order, so that tests can walk them
  // without regard to which layer draws them.
  std::vector<Label> AllLabels() const {
    std::vector<Label> labels;
    for (const DrawingLayer& layer : GetParam().plan().layers) {
      labels.insert(labels.end(), layer.labels.begin(), layer.labels.end());
    }
    return labels;
  }
};

// Whatever is printed next inherits the colour and the cursor, so both are part of what a drawing
// function must deliver. The painter and the console keep separate colours, hence the two checks
// for white.
TEST_P(SchematicTest, LeavesWhiteAndTheCursorForTheResultsPanel) {
  GetParam().draw(dialogue.console);
  EXPECT_EQ(painter.state().currentColour, kWhite);
  EXPECT_EQ(dialogue.console.foreground(), kWhite);
  EXPECT_EQ(dialogue.screen().cursorRow(), GetParam().cursorRow);
  EXPECT_EQ(dialogue.screen().cursorColumn(), 1);
}

TEST_P(SchematicTest, FrameAndCircuitPixels) {
  GetParam().draw(dialogue.console);
  EXPECT_EQ(Pixel(0, 0), kBlack);
  EXPECT_EQ(Pixel(639, 479), kBlack);
  // A point one pixel below the panel's top line, near its left side: the panel must still be
  // black inside, with no fill or stray line in it.
  EXPECT_EQ(Pixel(9, PanelGeometryFor(GetParam().plan().order).topY + 1),
            kBlack);
  for (const Probe& probe : GetParam().probes) {
    EXPECT_EQ(Pixel(probe.x, probe.y), probe.colour)
        << "(" << probe.x << ", " << probe.y << ")";
  }
}

// Labels come last over what they mark: each cell holds its glyph on
// black, whatever line ran through it.
TEST_P(SchematicTest, EveryLabelShowsInItsOwnBlackCells) {
  GetParam().draw(dialogue.console);
  for (const Label& label : AllLabels()) {
    // The text the screen reports is compared first as a whole, then the pixels cell by cell,
    // since either could be right without the other.
    EXPECT_EQ(GraphicsTextOf(dialogue.screen(), label.row, label.column,
                             static_cast<int>(label.text.size())),
              label.text);
    for (std::size_t i = 0; i < label.text.size(); ++i) {
      // A label takes one cell per character to the right of its start. The cast keeps character
      // codes above 127 from turning negative where char is signed.
      EXPECT_TRUE(CellShows(label.row, label.column + static_cast<int>(i),
                            static_cast<std::uint8_t>(label.text[i])))
          << label.text << " at row " << label.row;
    }
  }
}

// Being connected carries over from point to point, so comparing each member with the first of its
// group proves the whole group joined, and comparing first points proves two groups apart. Groups
// must not be empty, because front() is taken without a test.
TEST_P(SchematicTest, ConnectedDrawingsAreJoinedAndSeparateOnesApart) {
  GetParam().draw(dialogue.console);
  const ColourRegions regions(dialogue.screen(), kWhite);
  const auto& drawings = GetParam().separateDrawings;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    const Where first = drawings[i].front();
    for (const Where& other : drawings[i]) {
      EXPECT_TRUE(regions.Connected(first.x, first.y, other.x, other.y))
          << "(" << first.x << ", " << first.y << ") to (" << other.x << ", "
          << other.y << ")";
    }
    // Starting at i + 1 looks at each pair of groups once; the four groups of the first order give
    // 3 + 2 + 1 = 6 comparisons.
    for (std::size_t j = i + 1; j < drawings.size(); ++j) {
      const Where apart = drawings[j].front();
      EXPECT_FALSE(regions.Connected(first.x, first.y, apart.x, apart.y))
          << "(" << first.x << ", " << first.y << ") and (" << apart.x << ", "
          << apart.y << ")";
    }
  }
}

// Plans hold several turtle strings joined by single spaces. Each piece must parse on its own to
// exactly one move.
TEST_P(SchematicTest, EveryTurtleStringOfTheDrawingIsAValidCommand) {
  int strings = 0;
  auto check = [&](std::string_view joined) {
    while (!joined.empty()) {
      // When no space is left, find gives npos and substr takes the rest, so the last piece needs
      // no case of its own.
      const std::string_view one = joined.substr(0, joined.find(' '));
      // A string that does not parse becomes an empty list, whose size 0 fails the comparison with
      // 1.
      EXPECT_EQ(
          ParseTurtleString(one).value_or(std::vector<TurtleMove>{}).size(), 1u)
          << one;
      ++strings;
      // Drops the piece and the space after it. For "ab cd" the first turn removes 3 characters;
      // the second would remove 3 of the remaining 2, which remove_prefix does not allow, hence
      // the min.
      joined.remove_prefix(std::min(joined.size(), one.size() + 1));
    }
  };
  check(PanelGeometryFor(GetParam().plan().order).dividerString);
  for (const DrawingLayer& layer : GetParam().plan().layers) {
    for (const DrawingStep& step : layer.steps) {
      // Steps of other kinds carry no turtle strings to check and are passed over.
      if (const auto* turtle = std::get_if<TurtleStep>(&step)) {
        check(turtle->strings);
      } else if (const auto* path = std::get_if<PathStep>(&step)) {
        check(path->strings);
      }
    }
  }
  EXPECT_GT(strings, 0);  // the check itself ran
}

// The lambda puts the order's name into the test name, so names in the table must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ThreeOrders, SchematicTest,
                         ::testing::ValuesIn(OrderCases()),
                         [](const auto& test) { return test.param.name; });

// The pixels a line or circle puts into a cell, drawn alone.
std::vector<Where> PixelsInCell(void (*draw)(Painter&), int row, int column) {
  // A fresh picture keeps everything else in the schematic out of the result. The function counts
  // on a new Painter drawing in white.
  Picture picture(kGraphicsWidth, kGraphicsHeight);
  Painter painter(picture);
  draw(painter);
  std::vector<Where> inside;
  // Rows and columns count from 1 and pixels from 0, so a cell starts at (row - 1) * kCellHeight
  // and ends before row * kCellHeight.
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
    for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
      if (picture.At(x, y) == kWhite) inside.push_back({x, y});
    }
  }
  return inside;
}

// One label cell that lies over a line or circle of the circuit. The covered shape is repeated
// here with its own coordinates and must match what the schematic draws.
struct BlankedCase {
  const char* name;
  void (*drawSchematic)(TextConsole&);
  // The line or circle the label's cells cover.
  void (*drawCovered)(Painter&);
  int row, column;
  Where outside;  // a pixel of it just outside the cells, kept
};

void PrintTo(const BlankedCase& blanked, std::ostream* out) {
  *out << blanked.name;
}

// A fixture of its own, because a parameterised fixture takes one parameter type and these cases
// are not OrderCase.
class BlankedByLabelTest : public GraphicsTest,
                           public ::testing::WithParamInterface<BlankedCase> {};

TEST_P(BlankedByLabelTest, LabelCellsBlankThePixelsTheyCover) {
  const BlankedCase& blanked = GetParam();
  const std::vector<Where> covered =
      PixelsInCell(blanked.drawCovered, blanked.row, blanked.column);
  // With no covered pixels the loop below would check nothing and the test would pass without
  // meaning, for instance after a label moved to another cell.
  ASSERT_FALSE(covered.empty());
  blanked.drawSchematic(dialogue.console);
  // The character is read back from the screen, so the cases need not repeat the label's text.
  const auto& glyph =
      ConsoleFontForTests()
          .glyphs[dialogue.screen()
                      .GraphicsTextAt(blanked.row, blanked.column)
                      .character];
  for (const Where& pixel : covered) {
    // Each glyph row is a byte with its leftmost pixel in the top bit: x = 369 is pixel 1 of its
    // 8-pixel cell and tests 0x80 >> 1 = 0x40. Covered pixels may be white where the glyph itself
    // is.
    const bool glyphPixel =
        glyph[pixel.y % kCellHeight] & (0x80 >> (pixel.x % kCellWidth));
    EXPECT_EQ(Pixel(pixel.x, pixel.y), glyphPixel ? kWhite : kBlack)
        << "(" << pixel.x << ", " << pixel.y << ")";
  }
  // The pixel beside the cell must survive, which shows both that the shape was drawn and that
  // blanking stops at the cell's edge.
  EXPECT_EQ(Pixel(blanked.outside.x, blanked.outside.y), kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    PinFourAndMinusVee, BlankedByLabelTest,
    ::testing::Values(BlankedCase{"FirstOrderPinFour",
                                  DrawFirstOrderSchematic,
                                  [](Painter& painter) {
                                    // Column 47 starts at x = 46 * 8 = 368. At x = 367 the line
                                    // has climbed 48 * 43 / 71, about 29, from y = 190 to 161,
                                    // which gives the outside pixel just left of the cell.
                                    painter.DrawLine(319, 190, 390, 147);
                                  },
                                  11,
                                  47,
                                  {367, 161}},
                      BlankedCase{"SecondOrderPinFour",
                                  DrawSecondOrderSchematic,
                                  [](Painter& painter) {
                                    painter.DrawLine(319, 190, 390, 147);
                                  },
                                  11,
                                  47,
                                  {367, 161}},
                      BlankedCase{"ThirdOrderMinusVee",
                                  DrawThirdOrderSchematic,
                                  [](Painter& painter) {
                                    // The circle reaches x = 406 + 2 = 408, the first pixel column
                                    // of text column 52. Its point at y = 159 lies just above text
                                    // row 11 and stays; the part below falls into the label's
                                    // cell.
                                    painter.DrawCircle(406, 159, 2);
                                  },
                                  11,
                                  52,
                                  {408, 159}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace kelvanor::testing
