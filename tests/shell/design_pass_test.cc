#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"
#include "shell/main_loop.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

// Whole passes through the main loop: menu, parameters, design, schematic,
// results panel and back to a freshly switched text screen.
class DesignPassTest : public ::testing::Test {
 protected:
  DesignPassTest() { SetDataDirectory(testing::ShippedDataDirectory()); }
  std::string PanelRow(int row) const {
    return GraphicsTextOf(dialogue.screen(), row, 3, 22);
  }
  Dialogue dialogue;
};

TEST_F(DesignPassTest, FirstOrderRunsToItsPanelAndBack) {
  dialogue.keys.Type("\n1\n1000\n5\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(GraphicsTextOf(screen, 1, 17, 49),
              "VORN - FIRST ORDER HIGH-PASS ACTIVE OP-AMP FILTER");
    EXPECT_EQ(PanelRow(19), "R1        1.8 KΩ      ");
    EXPECT_EQ(PanelRow(20), "R2        1.8 KΩ      ");
    EXPECT_EQ(PanelRow(21), "C1        .082 uf     ");
    EXPECT_EQ(PanelRow(22), "IC1       NE531N      ");
    EXPECT_EQ(PanelRow(23), "Cut Off   1 KHz       ");
    EXPECT_EQ(PanelRow(24), "Vcc/ee   +-5 to 22 Vdc");
    EXPECT_EQ(screen.cursorRow(), 30);
    EXPECT_EQ(screen.cursorColumn(), 61);
  });
  dialogue.keys.Type("\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(6, 36, 9), "MAIN MENU");
    EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
    EXPECT_EQ(Design().chosenR1, 0.0f);  // a fresh record for the new pass
  });
  dialogue.keys.Type("4\n");
  EXPECT_EQ(dialogue.Run(RunProgram), kExitQuit);
}

TEST_F(DesignPassTest, AbandonedPassGoesStraightBackToTheMenu) {
  dialogue.keys.Type("\n3\n100\nM\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(6, 36, 9), "MAIN MENU");
    EXPECT_EQ(Design().abandonFlag, "");
  });
  dialogue.keys.Type("2\n25000\n10\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(PanelRow(25), "Cut Off   25 KHz      ");
    EXPECT_EQ(Design().chosenR3, Design().chosenR2);
    EXPECT_EQ(Design().chosenR4, 0.0f);
  });
  dialogue.keys.Type("\n4\n");
  EXPECT_EQ(dialogue.Run(RunProgram), kExitQuit);
}

}  // namespace
}  // namespace kelvanor
