/*
 * Drives a TextConsole through a scripted Dialogue and compares the screen, the cursor and the
 * replies. Keys and checks are queued first; Run then executes the console call, which works
 * through the queue, so a check sees the screen as the keys before it left it. Run also gives the
 * exit status when the call ends the program.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

class TextConsoleTest : public ::testing::Test {
 protected:
  Dialogue dialogue;
  // Refers into `dialogue`, so it must be declared after it: members are initialised in the order
  // of their declaration.
  TextConsole& console = dialogue.console;

  std::string Row(int row) const { return dialogue.Text(row, 1, 80); }
  // Marks every row with its own number so scrolling shows.
  void NumberRows() {
    // The line ends on rows 24 and 25 each scroll rows 1 to 24, so the text "24" ends on row 22,
    // while "25" stays where it was printed.
    for (int row = 1; row <= 25; ++row) {
      console.PrintAt(row, 1, std::to_string(row));
    }
  }
};

TEST_F(TextConsoleTest, LineEndScrollsRowsOneTo24OnRow24And25) {
  console.PrintAt(10, 1, "x");
  EXPECT_EQ(console.screen().cursorRow(), 11);
  EXPECT_EQ(console.screen().cursorColumn(), 1);

  console.SetTextColours(15, 1);
  console.PrintAt(24, 1, "twenty-four");  // scrolls once
  EXPECT_EQ(Row(23).substr(0, 11), "twenty-four");
  // The row that a scroll opens takes the current colours over its full width, not those of the
  // text that moved up.
  EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
  EXPECT_EQ(console.screen().cursorRow(), 24);

  console.SetTextColours(0, 3);
  console.PrintAt(25, 1, "footer");  // scrolls once more, row 25 stays put
  EXPECT_EQ(Row(22).substr(0, 11), "twenty-four");
  EXPECT_EQ(Row(25).substr(0, 6), "footer");
  EXPECT_EQ(dialogue.Colours(24, 1, 80), "0/3*80");
  EXPECT_EQ(console.screen().cursorRow(), 24);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST_F(TextConsoleTest, ClearTextBlanksRowsOneTo24AndKeepsRow25) {
  NumberRows();
  const std::string row25 = Row(25);
  console.SetTextColours(0, 3);
  console.ClearText();
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(dialogue.Colours(row, 1, 80), "0/3*80") << row;
    EXPECT_EQ(Row(row), std::string(80, ' '));
  }
  EXPECT_EQ(Row(25), row25);
  EXPECT_EQ(console.screen().cursorRow(), 1);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

// Columns 75 to 80 take six characters; the other four are dropped and do not wrap to row 4.
TEST_F(TextConsoleTest, PrintAtStopsAtColumn80) {
  console.PrintAt(3, 75, "0123456789");
  EXPECT_EQ(dialogue.Text(3, 75, 6), "012345");
  EXPECT_EQ(Row(4), std::string(80, ' '));
}

// The reply loses its blanks but the echo keeps them: six cells are coloured for a reply of two
// characters.
TEST_F(TextConsoleTest, ReplyIsEchoedInTheCurrentColoursAndFormed) {
  console.SetTextColours(15, 1);
  dialogue.keys.Type("  12  \n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(17, 46, ""); });
  EXPECT_EQ(reply, "12");
  EXPECT_EQ(dialogue.Text(17, 46, 6), "  12  ");
  EXPECT_EQ(dialogue.Colours(17, 46, 6), "15/1*6");
  EXPECT_EQ(console.screen().cursorRow(), 18);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

// Typing past the longest reply changes nothing on the screen, so that the
// rest of a long paste costs no picture.
TEST_F(TextConsoleTest, KeysPastTheLongestReplyChangeNothing) {
  std::uint64_t full = 0;
  std::uint64_t after = 0;
  dialogue.keys.Type(std::string(255, '7'));
  dialogue.keys.Check([&](const ScreenModel& s) { full = s.revision(); });
  dialogue.keys.Type(std::string(1000, '7'));
  dialogue.keys.Check([&](const ScreenModel& s) { after = s.revision(); });
  dialogue.keys.Type("\n");
  dialogue.Run([&] { console.ReadReply(17, 46, ""); });
  // Both values start at 0, so without this the next comparison would also pass if neither check
  // had run.
  EXPECT_NE(full, 0u);
  EXPECT_EQ(after, full);
  // Columns 46 to 80 have room for 35 of the 255 characters.
  EXPECT_EQ(dialogue.Text(17, 46, 35), std::string(35, '7'));
}

// Enter moves from row 14 to 15, a blank row follows, and the message stands on 16. The prompt is
// then repeated at column 1 of row 17, not at column 18 where it was first asked, so its six
// characters put the cursor at column 7.
TEST_F(TextConsoleTest, RefusedReplyIsAskedForAgainBelowIt) {
  dialogue.keys.Type("1,2\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(16, 1, 15), "Redo from start");
    EXPECT_EQ(dialogue.Text(17, 1, 6), "Again:");
    EXPECT_EQ(screen.cursorRow(), 17);
    EXPECT_EQ(screen.cursorColumn(), 7);
  });
  dialogue.keys.Type("3\n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(14, 18, "Again:"); });
  EXPECT_EQ(reply, "3");
  EXPECT_EQ(dialogue.Text(14, 18, 9), "Again:1,2");
  EXPECT_EQ(dialogue.Text(17, 1, 7), "Again:3");
}

TEST_F(TextConsoleTest, RefusedReplyOnRow24ScrollsTheScreen) {
  console.PrintAt(5, 1, "marker");
  dialogue.keys.Type("1,2\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    // Three line ends from row 24: each one scrolls rows 1 to 24.
    EXPECT_EQ(dialogue.Text(2, 1, 6), "marker");
    // The same three scrolls take the refused line from row 24 to 21. The message was printed on
    // row 24 and its own line end moved it to 23, which leaves row 24 for the new prompt.
    EXPECT_EQ(dialogue.Text(21, 1, 4), "P:1,");
    EXPECT_EQ(dialogue.Text(23, 1, 15), "Redo from start");
    EXPECT_EQ(dialogue.Text(24, 1, 2), "P:");
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 3);
  });
  dialogue.keys.Type("ok\n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(24, 1, "P:"); });
  EXPECT_EQ(reply, "ok");
}

// Two refusals come one after the other: asked on row 2, the message is on row 4 and the prompt on
// row 5, so the next message is on row 7. The last, empty line answers the second question.
TEST_F(TextConsoleTest, NumberReplyAcceptsOnlyEmptyOrANumber) {
  dialogue.keys.Type("abc\n7x\n-3.5\n\n");
  // Started at 1 so that the 0 for an empty reply must come from the console.
  double first = 1, second = 1;
  dialogue.Run([&] {
    first = console.ReadNumberReply(2, 1, "");
    second = console.ReadNumberReply(12, 1, "");
  });
  EXPECT_EQ(first, -3.5);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(dialogue.Text(4, 1, 15), "Redo from start");
  EXPECT_EQ(dialogue.Text(7, 1, 15), "Redo from start");
}

// The screen and the reply have separate limits: 11 cells from column 70 on, and 255 of the 300
// characters.
TEST_F(TextConsoleTest, EchoNeverPassesColumn80ButTheReplyKeeps255) {
  dialogue.keys.Type(std::string(300, '7') + "\n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(3, 70, ""); });
  EXPECT_EQ(reply, std::string(255, '7'));
  EXPECT_EQ(dialogue.Text(3, 70, 11), std::string(11, '7'));
  EXPECT_EQ(Row(4), std::string(80, ' '));
}

TEST_F(TextConsoleTest, EditingRedrawsTheEcho) {
  dialogue.keys.Type("1234");
  dialogue.keys.Press(Key::Of(KeyKind::kHome));
  dialogue.keys.Press(Key::Of(KeyKind::kDelete));
  dialogue.keys.Press(Key::Of(KeyKind::kEnd));
  dialogue.keys.Press(Key::Of(KeyKind::kBackspace));
  dialogue.keys.Check([&](const ScreenModel& screen) {
    // Delete at the start leaves 234 and Backspace at the end 23. The two cells that held 3 and 4
    // must be blanked, or the old end of the line would stay visible.
    EXPECT_EQ(dialogue.Text(5, 10, 4), "23  ");
    EXPECT_EQ(screen.cursorColumn(), 12);
    EXPECT_TRUE(screen.cursorVisible());
  });
  dialogue.keys.Type("\n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(5, 10, ""); });
  EXPECT_EQ(reply, "23");
  EXPECT_FALSE(console.screen().cursorVisible());
}

// The keys run out before an Enter, so there is no reply to return: the call ends the program with
// a status and a message of its own.
TEST_F(TextConsoleTest, EndOfInputEndsTheProgram) {
  dialogue.keys.Type("12");
  const int status = dialogue.Run([&] { console.ReadReply(1, 1, ""); });
  EXPECT_EQ(status, kExitEndOfInput);
  EXPECT_FALSE(dialogue.endMessage.empty());
}

// Signal 15 gives 128 + 15 = 143, the status a shell reports for a program ended by that signal.
TEST_F(TextConsoleTest, StopSignalEndsWith128PlusItsNumber) {
  dialogue.keys.Press(Key::Stop(15));
  EXPECT_EQ(dialogue.Run([&] { console.ReadReply(1, 1, ""); }), 143);
}

TEST_F(TextConsoleTest, FatalReportNamesModuleAndPlaceThenWaitsForAKey) {
  console.SetTextColours(15, 1);
  // Leaves the cursor at the start of row 13, which is where the report then begins.
  console.PrintAt(12, 32, "COMPUTING VALUES");
  dialogue.keys.Check([&](const ScreenModel&) {
    EXPECT_EQ(dialogue.Text(13, 1, 65),
              "Path not found in module KELVANOR at address 5RESARY.DAT "
              "record 1");
    EXPECT_EQ(dialogue.Text(14, 1, 31), "Hit any key to return to system");
  });
  dialogue.keys.Type("x");
  const int status = dialogue.Run([&] {
    console.ReportFatalError("Path not found", "5RESARY.DAT record 1");
  });
  EXPECT_EQ(status, kExitFatalError);
  // One key is enough to leave the report, with no Enter after it.
  EXPECT_EQ(dialogue.keys.keysRead(), 1);
  EXPECT_NE(dialogue.endMessage.find("Path not found in module KELVANOR"),
            std::string::npos);
}

// Entering text mode from text mode keeps what is shown. Coming from graphics it blanks row 25 as
// well, which ClearText leaves alone, and goes back to colours 7 on 0 from the 15 on 1 set before.
TEST_F(TextConsoleTest, EnterTextModeBlanksAllRowsOnlyAfterGraphics) {
  console.SetTextColours(15, 1);
  console.PrintAt(25, 1, "footer");
  console.EnterTextMode();
  EXPECT_EQ(dialogue.Text(25, 1, 6), "footer");

  console.EnterGraphicsScreen();
  EXPECT_EQ(console.screen().mode(), ScreenMode::kGraphics);
  console.EnterTextMode();
  EXPECT_EQ(console.screen().mode(), ScreenMode::kText);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(dialogue.Colours(row, 1, 80), "7/0*80") << row;
  }
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(TextConsoleTest, GraphicsLineEndScrollsRowsOneTo29) {
  console.EnterGraphicsScreen();
  console.PrintAt(11, 47, "4");
  EXPECT_EQ(console.screen().cursorRow(), 12);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  console.PrintAt(30, 1, "P");  // row 30 never scrolls; rows 1 to 29 do
  // Printed on row 11, the 4 is one row higher because the line end on row 30 scrolled the rows
  // above it.
  EXPECT_EQ(GraphicsTextOf(console.screen(), 10, 47, 1), "4");
  EXPECT_EQ(GraphicsTextOf(console.screen(), 30, 1, 1), "P");
  EXPECT_EQ(console.screen().cursorRow(), 29);
}

// F2 at a reply with an action shows the action's screen and comes back to
// the reply as it was: the screen, the colours, the half-typed line and its
// cursor.
TEST_F(TextConsoleTest, F2ShowsTheActionsScreenAndKeepsTheHalfTypedLine) {
  console.EnterGraphicsScreen();
  console.SetTextColours(14, 0);
  dialogue.keys.Type("12");
  // Puts the cursor between 1 and 2, at column 4 after "P:1", so that the 3 typed later shows
  // whether the position was kept: 132, not 123.
  dialogue.keys.Press(Key::Of(KeyKind::kLeft));
  ScreenModel before;
  dialogue.keys.Check([&](const ScreenModel& screen) { before = screen; });
  dialogue.keys.Press(Key::Of(KeyKind::kF2));
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(1, 1, 5), "aside");
    EXPECT_FALSE(screen.cursorVisible());
  });
  dialogue.keys.Type("x");  // leaves the aside screen, types nothing
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.framebuffer().pixels, before.framebuffer().pixels);
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(GraphicsTextOf(screen, 30, 1, 5), "P:12 ");
    EXPECT_EQ(screen.cursorColumn(), 4);
    EXPECT_TRUE(screen.cursorVisible());
    // The picture is the same but its revision must be newer, or a front end that draws only what
    // changed would go on showing the other screen.
    EXPECT_GT(screen.revision(), before.revision());
  });
  dialogue.keys.Type("3\n");
  int asides = 0;
  std::string reply;
  dialogue.Run([&] {
    // The action changes the mode, the colours and the text and puts nothing back, so ReadReply
    // itself has to restore them.
    reply = console.ReadReply(30, 1, "P:", [&] {
      ++asides;
      console.EnterTextMode();
      console.SetTextColours(4, 2);
      console.PrintAt(1, 1, "aside");
      console.WaitForAnyKey();
    });
  });
  EXPECT_EQ(asides, 1);
  EXPECT_EQ(reply, "132");
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(GraphicsTextOf(console.screen(), 30, 1, 5), "P:132");
}

TEST_F(TextConsoleTest, F2WithoutAnActionTypesNothing) {
  dialogue.keys.Type("1");
  dialogue.keys.Press(Key::Of(KeyKind::kF2));
  dialogue.keys.Type("2\n");
  std::string reply;
  dialogue.Run([&] { reply = console.ReadReply(5, 1, "?"); });
  EXPECT_EQ(reply, "12");
  // The blank after 12 shows that F2 left no character in the echo either.
  EXPECT_EQ(Row(5).substr(0, 4), "?12 ");
}

}  // namespace
}  // namespace kelvanor
