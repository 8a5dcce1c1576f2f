/*
 * Plays scripted keystrokes into the whole program and checks the main menu, the dispatch of
 * replies, the selection error screen and quitting. Type and Check only queue up steps; nothing
 * happens until Run starts the program, which then meets typed keys and checks in the order they
 * were queued. Each script begins with an Enter that leaves the title screen. Run returns the exit
 * status, which tells a chosen quit from a script that ran out of keys.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogue.h"
#include "response/response_fixture.h"
#include "shell/main_loop.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

// Colours are written as runs of foreground/background*count from left to right, and their counts
// add up to the width asked for.
TEST(MainMenuTest, DrawsTheMenuOverTheTitleScreen) {
  Dialogue dialogue;
  dialogue.keys.Type("\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(1, 1, 80),
              std::string(21, ' ') + "VORN - HIGH-PASS ACTIVE OP-AMP FILTER" +
                  std::string(22, ' '));
    EXPECT_EQ(dialogue.Colours(1, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Colours(2, 1, 80), "0/3*80");
    EXPECT_EQ(dialogue.Text(5, 27, 27), "╔═════════════════════════╗");
    EXPECT_EQ(dialogue.Text(6, 27, 29), "║        MAIN MENU        ║  ");
    // Columns 26 to 56: one cell of background, 27 of the heading box, two black cells of shadow
    // to its right, and background again.
    EXPECT_EQ(dialogue.Colours(6, 26, 31), "0/3*1 14/9*27 0/0*2 0/3*1");
    EXPECT_EQ(dialogue.Text(7, 27, 27), "╚═════════════════════════╝");
    EXPECT_EQ(dialogue.Text(9, 27, 27), " (1) First order filter.   ");
    EXPECT_EQ(dialogue.Text(11, 27, 27), " (2) Second order filter.  ");
    EXPECT_EQ(dialogue.Text(13, 27, 27), " (3) Third order filter.   ");
    EXPECT_EQ(dialogue.Text(15, 27, 27), " (4) Quit this program.    ");
    EXPECT_EQ(dialogue.Text(17, 27, 27), "     Selection is          ");
    // 18 cells from column 27 put the input field at columns 45 to 47. The cursor waits in its
    // second cell, column 46.
    EXPECT_EQ(dialogue.Colours(17, 27, 29), "0/7*18 15/1*3 0/7*6 0/0*2");
    EXPECT_EQ(dialogue.Colours(18, 27, 29), "0/7*27 0/0*2");
    // The shadow below the box starts one column in: 27 cells of background, then 28 black ones,
    // ending at column 55 like the shadow on the right.
    EXPECT_EQ(dialogue.Colours(19, 1, 80), "0/3*27 0/0*28 0/3*25");
    EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Text(25, 1, 80),
              std::string(17, ' ') +
                  "Make a selection from the MAIN MENU then <ENTER>." +
                  std::string(14, ' '));
    EXPECT_EQ(screen.cursorRow(), 17);
    EXPECT_EQ(screen.cursorColumn(), 46);
  });
  // Five characters outgrow the three-cell field. The typed cells take the field's colours as far
  // as column 50, and column 51 keeps those of the box. Without an Enter nothing is dispatched,
  // and the script simply ends here.
  dialogue.keys.Type("12345");
  dialogue.keys.Check([&](const ScreenModel&) {
    EXPECT_EQ(dialogue.Text(17, 45, 7), " 12345 ");
    EXPECT_EQ(dialogue.Colours(17, 45, 7), "15/1*6 0/7*1");
  });
  dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  });
}

// What the first screen after the main menu shows for a reply.
enum class Outcome { kParameters, kSelectionError, kQuit };

// A reply as typed, without its Enter, and the screen it must lead to.
struct DispatchCase {
  std::string reply;
  Outcome outcome;
};

void PrintTo(const DispatchCase& c, std::ostream* out) {
  *out << "'" << c.reply << "'";
}

class MainMenuDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MainMenuDispatchTest, SelectsByTheValueOfTheReply) {
  Dialogue dialogue;
  dialogue.keys.Type("\n" + GetParam().reply + "\n");
  // Stays kQuit unless the check recognises one of the other two screens. An unknown screen would
  // therefore look like a quit, which is why the exit status is tested as well.
  Outcome seen = Outcome::kQuit;
  dialogue.keys.Check([&](const ScreenModel&) {
    // Matches the part of the heading common to the filter orders, so this shows that the
    // parameter screen came up but not for which order.
    if (dialogue.Text(5, 18, 46).find("ORDER HPF") != std::string::npos) {
      seen = Outcome::kParameters;
    } else if (dialogue.Text(12, 18, 42) ==
               "You must select 1 to 4 from the MAIN MENU.") {
      seen = Outcome::kSelectionError;
    }
  });
  const int status = dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  });
  EXPECT_EQ(seen, GetParam().outcome) << "reply: '" << GetParam().reply << "'";
  // After any other outcome the program is still waiting for a reply when the keys run out, and
  // ends with the end-of-input status.
  EXPECT_EQ(status,
            GetParam().outcome == Outcome::kQuit ? kExitQuit : kExitEndOfInput);
}

// The number a reply starts with decides: "1abc" counts as 1, "4x" as 4 and "&H1" as hexadecimal
// 1. Empty or wordy replies are refused just as 0 is. "1.5" is refused too, so the value must not
// be rounded or cut to a whole number before it is compared.
INSTANTIATE_TEST_SUITE_P(
    Replies, MainMenuDispatchTest,
    ::testing::Values(DispatchCase{"1", Outcome::kParameters},
                      DispatchCase{"1.0", Outcome::kParameters},
                      DispatchCase{"01", Outcome::kParameters},
                      DispatchCase{"1abc", Outcome::kParameters},
                      DispatchCase{"&H1", Outcome::kParameters},
                      DispatchCase{" 1 ", Outcome::kParameters},
                      DispatchCase{"2", Outcome::kParameters},
                      DispatchCase{"3", Outcome::kParameters},
                      DispatchCase{"4", Outcome::kQuit},
                      DispatchCase{"4x", Outcome::kQuit},
                      DispatchCase{"", Outcome::kSelectionError},
                      DispatchCase{"0", Outcome::kSelectionError},
                      DispatchCase{"5", Outcome::kSelectionError},
                      DispatchCase{"1.5", Outcome::kSelectionError},
                      DispatchCase{"-1", Outcome::kSelectionError},
                      DispatchCase{"abc", Outcome::kSelectionError}));

// A comma makes the reply unreadable as a single value, so "1,2" must not pass for 1. The prompt
// comes again on the same screen, and the "4" typed next answers it directly.
TEST(MainMenuTest, ACommaIsAskedForAgainBeforeAnythingIsDispatched) {
  Dialogue dialogue;
  dialogue.keys.Type("\n1,2\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(19, 1, 15), "Redo from start");
    EXPECT_EQ(screen.cursorRow(), 20);
    EXPECT_EQ(screen.cursorColumn(), 1);
  });
  dialogue.keys.Type("4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
}

// These checks stand after Run because they concern the screen left behind. Rows 1 to 24 are
// cleared, while row 25 keeps its footer, and the cursor goes home.
TEST(MainMenuTest, QuitLeavesBlueRowsAndTheFooter) {
  Dialogue dialogue;
  dialogue.keys.Type("\n4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(dialogue.Colours(row, 1, 80), "15/1*80") << row;
    EXPECT_EQ(dialogue.Text(row, 1, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(dialogue.Text(25, 18, 49),
            "Make a selection from the MAIN MENU then <ENTER>.");
  EXPECT_EQ(dialogue.screen().cursorRow(), 1);
  EXPECT_EQ(dialogue.screen().cursorColumn(), 1);
}

// Unlike the menu, this prompt does not read "abc" as a value but asks again; any number will do,
// even -3.5. The asking again must not beep, so the count is still 1 at the end.
TEST(SelectionErrorTest, BeepsOnceAndAcceptsOnlyANumber) {
  Dialogue dialogue;
  dialogue.keys.Type("\n9\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.keys.beeps(), 1);
    EXPECT_EQ(dialogue.Colours(1, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Text(12, 18, 42),
              "You must select 1 to 4 from the MAIN MENU.");
    EXPECT_EQ(dialogue.Text(14, 18, 41),
              "Press <ENTER> to return to the MAIN MENU.");
    EXPECT_EQ(dialogue.Text(25, 18, 13), "Make a select");
    // The prompt's 41 characters start at column 18, so the cursor follows at 18 + 41 = 59. Asked
    // again from column 1, it ends at column 42.
    EXPECT_EQ(screen.cursorColumn(), 59);
  });
  dialogue.keys.Type("abc\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(16, 1, 15), "Redo from start");
    EXPECT_EQ(dialogue.Text(17, 1, 41),
              "Press <ENTER> to return to the MAIN MENU.");
    EXPECT_EQ(screen.cursorRow(), 17);
    EXPECT_EQ(screen.cursorColumn(), 42);
  });
  dialogue.keys.Type("-3.5\n");
  // Set by the check and tested after Run: a check that was never reached would leave it false and
  // fail the test.
  bool backAtMenu = false;
  dialogue.keys.Check([&](const ScreenModel&) {
    backAtMenu = dialogue.Text(6, 36, 9) == "MAIN MENU";
  });
  dialogue.keys.Type("4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  EXPECT_TRUE(backAtMenu);
  EXPECT_EQ(dialogue.keys.beeps(), 1);
}

}  // namespace
}  // namespace kelvanor
