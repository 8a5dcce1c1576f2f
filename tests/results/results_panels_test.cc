/*
 * Runs the results screen for one design of each filter order and compares it with a table of
 * expected rows, a title and a prompt. PanelCases supplies these as test parameters. The tests
 * that run the screen queue their keys and Check callbacks first and call Show last, because the
 * script is played while ShowResults waits for its reply. Screen text is compared as UTF-8, so
 * widths of labels and values are counted in cells, not bytes.
 */
#include "results/results_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "console/text_console.h"
#include "dialogue.h"
#include "frontends/headless/screen_dump.h"
#include "graphics/painter.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

// Index 14 of the standard 16-colour VGA palette is yellow.
constexpr int kPanelColour = 14;
// The widest content, "+-5 to 22 Vdc", takes 13 cells from column 12 and so ends exactly in column
// 24.
constexpr int kPanelWidth = 24;

// One expected panel row: its label from column 3 and its content from the
// given column, blanks elsewhere up to the panel's right edge.
struct ExpectedRow {
  int row;
  std::string label;
  // Counted from 1. It is 12 where the content opens with a blank or a sign, and 13 for the bare
  // op-amp name.
  int contentColumn;
  std::string content;  // UTF-8
};

struct PanelCase {
  // Must agree with design.request.order: the screen is drawn from the design alone, while this
  // copy serves the test names and PrintTo.
  FilterOrder order;
  FilterDesign design;
  std::string title;
  std::vector<ExpectedRow> rows;
  std::string prompt;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the order instead of the
// raw bytes of the struct.
void PrintTo(const PanelCase& panel, std::ostream* out) {
  *out << "order " << static_cast<int>(panel.order);
}

std::string Cp437TextInUtf8(const std::string& cp437) {
  std::string utf8;
  // The loop variable is unsigned because plain char may be signed, and the ohm sign, byte 0xEA,
  // would then turn negative.
  for (unsigned char c : cp437) utf8 += Utf8Of(Cp437ToUnicode(c));
  return utf8;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): " 1.8 KΩ" has 8 bytes but 7
// cells.
int CellCount(const std::string& utf8) {
  int cells = 0;
  for (unsigned char c : utf8) cells += (c & 0xC0) != 0x80;
  return cells;
}

// For R1 with " 1.8 KΩ" in column 12: 2 blanks and the label make 4 cells, 12 - 3 - 2 = 7 blanks
// lead to the content, its 7 cells end at 18, and 6 blanks fill up to 24. The label has to end
// before the content column and the line has to fit the panel, since a negative count would become
// a huge string length and throw.
std::string PanelLine(const ExpectedRow& row) {
  std::string line = "  " + row.label;
  line += std::string(row.contentColumn - 3 - CellCount(row.label), ' ');
  line += row.content;
  return line + std::string(kPanelWidth - CellCount(line), ' ');
}

FilterDesign FirstOrderDesign() {
  FilterDesign design;
  design.request.order = FilterOrder::kFirst;
  design.chosenR1 = design.chosenR2 = 1800;
  design.chosenC = 5.6e-8f;
  design.request.cutoffHz = 1500;
  return design;
}

// The single chosenC fills both capacitor rows, C1 and C2; 4.7e-10 farads is small enough to be
// shown in picofarads.
FilterDesign SecondOrderDesign() {
  FilterDesign design;
  design.request.order = FilterOrder::kSecond;
  design.chosenR1 = 2200;
  design.chosenR2 = 12000;
  design.chosenR3 = 3300000;
  design.chosenC = 4.7e-10f;
  design.request.cutoffHz = 2500000;
  return design;
}

// The resistors take in all three units on one panel: 470 Ω, 1.78 KΩ and 1 MΩ.
FilterDesign ThirdOrderDesign() {
  FilterDesign design;
  design.request.order = FilterOrder::kThird;
  design.chosenR1 = design.chosenR2 = 1780;
  design.chosenR3 = 12000;
  design.chosenR4 = 470;
  design.chosenR5 = 1000000;
  design.chosenC = 3.3e-7f;
  design.request.cutoffHz = 60;
  return design;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Titles are padded to the full 80 cells because the whole of row 1 is compared. The second-order
// prompt has no "the" before MAIN MENU, unlike the other two, and the exact comparison holds the
// screen to that.
const std::vector<PanelCase>& PanelCases() {
  static const std::vector<PanelCase> cases = {
      {FilterOrder::kFirst,
       FirstOrderDesign(),
       "                VORN - FIRST ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
       "               ",
       {{19, "R1", 12, " 1.8 KΩ"},
        {20, "R2", 12, " 1.8 KΩ"},
        {21, "C1", 12, " .056 uf"},
        {22, "IC1", 13, "NE531N"},
        {23, "Cut Off", 12, " 1.5 KHz"},
        {24, "Vcc/ee", 12, "+-5 to 22 Vdc"}},
       "Press <ENTER> to return to the MAIN MENU."},
      {FilterOrder::kSecond,
       SecondOrderDesign(),
       "               VORN - SECOND ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
       "               ",
       {{19, "R1", 12, " 2.2 KΩ"},
        {20, "R2", 12, " 12 KΩ"},
        {21, "R3", 12, " 3.3 MΩ"},
        {22, "C1", 12, " 470 pf"},
        {23, "C2", 12, " 470 pf"},
        {24, "IC1", 13, "NE531N"},
        {25, "Cut Off", 12, " 2.5 MHz"},
        {26, "Vcc/ee", 12, "+-5 to 22 Vdc"}},
       "Press <ENTER> to return to MAIN MENU."},
      {FilterOrder::kThird,
       ThirdOrderDesign(),
       "                VORN - THIRD ORDER HIGH-PASS ACTIVE OP-AMP FILTER"
       "               ",
       {{17, "R1", 12, " 1.78 KΩ"},
        {18, "R2", 12, " 1.78 KΩ"},
        {19, "R3", 12, " 12 KΩ"},
        {20, "R4", 12, " 470 Ω"},
        {21, "R5", 12, " 1 MΩ"},
        {22, "C1", 12, " .33 uf"},
        {23, "C2", 12, " .33 uf"},
        {24, "C3", 12, " .33 uf"},
        {25, "IC1,2", 13, "NE531N"},
        {26, "Cut Off", 12, " 60 Hz"},
        {27, "Vcc/ee", 12, "+-5 to 22 Vdc"}},
       "Press <ENTER> to return to the MAIN MENU."},
  };
  return cases;
}

class ResultsPanelTest : public ::testing::TestWithParam<PanelCase> {
 protected:
  int Show() {
    return dialogue_.Run(
        [this] { ShowResults(dialogue_.console, GetParam().design); });
  }
  HeadlessFrontEnd& keys() { return dialogue_.keys; }
  // The column after the prompt, where the reply is echoed: a prompt of 41 characters starting in
  // column 20 gives 61. Bytes equal cells here because the prompts are plain ASCII.
  int PromptEndColumn() const {
    return 20 + static_cast<int>(GetParam().prompt.size());
  }

  testing::Dialogue dialogue_;
};

// Every cell from `column` for `length` cells holds text in the panel
// colour.
void ExpectWrittenInPanelColour(const ScreenModel& screen, int row, int column,
                                int length) {
  // Blanks in the range must have been written as text as well, such as the padding on both sides
  // of the title.
  for (int c = column; c < column + length; ++c) {
    const GraphicsTextCell& cell = screen.GraphicsTextAt(row, c);
    EXPECT_TRUE(cell.holdsText) << "row " << row << " column " << c;
    EXPECT_EQ(cell.colour, kPanelColour) << "row " << row << " column " << c;
  }
}

TEST_P(ResultsPanelTest, ShowsTitleRowsAndPromptWhileWaiting) {
  const PanelCase& panel = GetParam();
  // Tested after Show, because expectations inside a callback that never ran would pass in
  // silence.
  bool checked = false;
  keys().Check([&](const ScreenModel& screen) {
    checked = true;
    EXPECT_EQ(GraphicsTextOf(screen, 1, 1, 80), panel.title);
    ExpectWrittenInPanelColour(screen, 1, 1, 80);
    for (const ExpectedRow& row : panel.rows) {
      EXPECT_EQ(GraphicsTextOf(screen, row.row, 1, kPanelWidth),
                PanelLine(row));
      // Label and content are checked separately: the cells between them have to read as blank but
      // need not carry the panel colour.
      ExpectWrittenInPanelColour(screen, row.row, 3, CellCount(row.label));
      ExpectWrittenInPanelColour(screen, row.row, row.contentColumn,
                                 CellCount(row.content));
    }
    const int promptLength = static_cast<int>(panel.prompt.size());
    EXPECT_EQ(GraphicsTextOf(screen, 30, 1, 80),
              std::string(19, ' ') + panel.prompt +
                  std::string(61 - promptLength, ' '));
    ExpectWrittenInPanelColour(screen, 30, 20, promptLength);
    EXPECT_EQ(screen.cursorRow(), 30);
    EXPECT_EQ(screen.cursorColumn(), 20 + promptLength);
    EXPECT_TRUE(screen.cursorVisible());
  });
  keys().Type("\n");
  EXPECT_EQ(Show(), -1);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(keys().scriptFinished());
}

// Outside its rows the results screen is the schematic of its order.
TEST_P(ResultsPanelTest, WritesNothingOutsideItsRows) {
  // A second console holds the bare schematic as the reference, drawn without the results or any
  // key script.
  TextConsole schematicAlone;
  DrawSchematicOf(schematicAlone, GetParam().design.request.order);
  keys().Check([&](const ScreenModel& screen) {
    // Rows 1 and 30 hold the title and the prompt. Listed rows are skipped over their full width,
    // not just the panel's columns.
    std::vector<int> panelRows = {1, 30};
    for (const ExpectedRow& row : GetParam().rows) {
      panelRows.push_back(row.row);
    }
    for (int row = 1; row <= kGraphicsRows; ++row) {
      if (std::find(panelRows.begin(), panelRows.end(), row) !=
          panelRows.end()) {
        continue;
      }
      EXPECT_EQ(GraphicsTextOf(screen, row, 1, 80),
                GraphicsTextOf(schematicAlone.screen(), row, 1, 80))
          << "row " << row;
    }
  });
  keys().Type("\n");
  EXPECT_EQ(Show(), -1);
}

TEST_P(ResultsPanelTest, EchoesInYellowAndIgnoresAnAcceptedReply) {
  // The callback is queued between the M and the line end, so it sees the reply while it is still
  // being typed.
  keys().Type("M");
  keys().Check([&](const ScreenModel& screen) {
    EXPECT_EQ(GraphicsTextOf(screen, 30, PromptEndColumn(), 1), "M");
    ExpectWrittenInPanelColour(screen, 30, PromptEndColumn(), 1);
  });
  keys().Type("\n");
  EXPECT_EQ(Show(), -1);
  EXPECT_TRUE(keys().scriptFinished());
}

// The reply is typed on row 30, below the scrolling area, so each line end
// scrolls rows 1 to 29: "Redo from start" ends on row 28, the renewed prompt
// on row 29.
TEST_P(ResultsPanelTest, AsksAgainAfterARefusedReply) {
  const std::string& prompt = GetParam().prompt;
  // The comma gets this reply refused, whereas the empty reply and the "M" of the other tests end
  // the screen. The renewed prompt starts in column 1, no longer in column 20.
  keys().Type("1,2\n");
  keys().Check([&](const ScreenModel& screen) {
    EXPECT_EQ(GraphicsTextOf(screen, 28, 1, 16), "Redo from start ");
    EXPECT_EQ(GraphicsTextOf(screen, 29, 1, static_cast<int>(prompt.size())),
              prompt);
    EXPECT_EQ(screen.cursorRow(), 29);
    EXPECT_EQ(screen.cursorColumn(), static_cast<int>(prompt.size()) + 1);
  });
  keys().Type("\n");
  EXPECT_EQ(Show(), -1);
  EXPECT_TRUE(keys().scriptFinished());
}

// The part rows that other outputs take from the panel: every part of the
// circuit with the text its row shows.
TEST_P(ResultsPanelTest, PartRowsAreThePanelsPartRows) {
  std::vector<ExpectedRow> parts;
  for (const ExpectedRow& row : GetParam().rows) {
    // "Cut Off" also begins with a C and has to be excluded by name; the op-amp and supply rows
    // drop out by their first letter.
    const bool part =
        (row.label[0] == 'R' || row.label[0] == 'C') && row.label != "Cut Off";
    if (part) parts.push_back(row);
  }
  const std::vector<PanelValueRow> rows = PartRows(GetParam().design);
  // The loop indexes both lists with the same k, so unequal lengths must stop the test here.
  ASSERT_EQ(rows.size(), parts.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].label, parts[k].label);
    EXPECT_EQ(Cp437TextInUtf8(rows[k].valueText), parts[k].content);
  }
}

std::string OrderName(const ::testing::TestParamInfo<PanelCase>& param) {
  return "Order" + std::to_string(static_cast<int>(param.param.order));
}

INSTANTIATE_TEST_SUITE_P(Orders, ResultsPanelTest,
                         ::testing::ValuesIn(PanelCases()), OrderName);

}  // namespace
}  // namespace kelvanor
