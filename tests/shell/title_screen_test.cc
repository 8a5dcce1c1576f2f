/*
 * Runs the title screen on a scripted keyboard and compares its text, colours and cursor with
 * fixed expectations. These sit in a callback queued ahead of the typed line, so they see the
 * screen while it waits for that line, not as it is left afterwards.
 */
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include "dialogue.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

// The title screen as it stands while it waits: everything written before
// the footer has moved up one row.
TEST(TitleScreenTest, WaitsWithEverythingOneRowHigher) {
  Dialogue dialogue;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(1, 1, 80),
              std::string(35, ' ') + "QUORBIXWARE" + std::string(34, ' '));
    // Colours come as runs, a colour pair and the number of cells it covers; the counts add up to
    // the width asked for, as 1 + 43 + 1 = 45 in row 4.
    EXPECT_EQ(dialogue.Colours(1, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Text(4, 19, 45),
              " ╔═════════════════════════════════════════╗ ");
    EXPECT_EQ(dialogue.Colours(4, 19, 45), "1/3*1 14/9*43 1/3*1");
    EXPECT_EQ(dialogue.Text(5, 20, 45),
              "║      HIGH-PASS ACTIVE OP-AMP FILTER     ║  ");
    EXPECT_EQ(dialogue.Colours(5, 20, 46), "14/9*1 15/1*41 14/9*1 0/0*2 1/3*1");
    EXPECT_EQ(dialogue.Colours(6, 20, 45), "14/9*1 15/1*41 14/9*1 0/0*2");
    EXPECT_EQ(dialogue.Text(7, 20, 43),
              "╚═════════════════════════════════════════╝");
    // The 0/0 run lies one row below the box and two columns to its right: the box covers columns
    // 20 to 62, the run columns 22 to 64.
    EXPECT_EQ(dialogue.Colours(8, 1, 80), "1/3*21 0/0*43 1/3*16");
    EXPECT_EQ(dialogue.Text(10, 20, 43),
              "╔═════════════════════════════════════════╗");
    EXPECT_EQ(dialogue.Text(11, 20, 43),
              "║     This program computes the value of  ║");
    EXPECT_EQ(dialogue.Text(17, 20, 43),
              "║ or third order design.                  ║");
    EXPECT_EQ(dialogue.Colours(17, 20, 45), "14/9*1 15/1*41 14/9*1 0/0*2");
    EXPECT_EQ(dialogue.Text(18, 20, 43),
              "╚═════════════════════════════════════════╝");
    EXPECT_EQ(dialogue.Colours(18, 1, 80), "1/3*19 14/9*43 0/0*2 1/3*16");
    EXPECT_EQ(dialogue.Colours(19, 1, 80), "1/3*21 0/0*43 1/3*16");
    EXPECT_EQ(dialogue.Colours(23, 1, 80), "1/3*80");
    EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Text(25, 1, 80), std::string(28, ' ') +
                                            "Press <ENTER> to continue." +
                                            std::string(26, ' '));
    EXPECT_EQ(screen.cursorRow(), 25);
    // The prompt follows 28 blanks and has 26 characters, so it ends in column 54 and the cursor
    // rests just after it.
    EXPECT_EQ(screen.cursorColumn(), 55);
  });
  dialogue.keys.Type("anything\n");
  EXPECT_EQ(dialogue.Run([&] { ShowTitleScreen(dialogue.console); }), -1);
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

}  // namespace
}  // namespace kelvanor
