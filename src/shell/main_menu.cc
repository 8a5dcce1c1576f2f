/*
 * Paints the main menu and reads the reply, which goes back to the caller as unchecked text.
 * MenuSteps lists the paint steps from back to front, so their order matters: later texts
 * overwrite the cells of earlier ones. ShowSelectionError replaces the menu with a message.
 */
#include "shell/main_menu.h"

#include "console/text_console.h"
#include "shell/screen_text.h"

namespace kelvanor {
namespace {

std::vector<TextPlacement> TitleBox() {
  std::vector<TextPlacement> box = DoubleLineBox(5, 27, 7, 53);
  // 8 + 9 + 8 makes 25 cells, filling columns 28 to 52 between the box's sides.
  box.push_back({6, 28, Padded(8, "MAIN MENU", 8)});
  return box;
}

std::vector<TextPlacement> PanelBars() {
  std::vector<TextPlacement> bars;
  // Blank bars on even rows 8 to 18; the 27-cell option texts fill the odd rows between them,
  // completing the panel.
  for (int row = 8; row <= 18; row += 2) bars.push_back({row, 27, Blanks(27)});
  return bars;
}

std::vector<TextPlacement> Shadow() {
  std::vector<TextPlacement> shadow;
  for (int row = 6; row <= 18; ++row) shadow.push_back({row, 54, Blanks(2)});
  shadow.push_back({19, 28, Blanks(28)});
  return shadow;
}

std::vector<PaintStep> MenuSteps() {
  return {
      {kBlack, kCyan, true, {}},
      {kWhite,
       kBlue,
       false,
       {{2, 1, Padded(21, "VORN - HIGH-PASS ACTIVE OP-AMP FILTER", 22)},
        {25, 1,
         Padded(17, "Make a selection from the MAIN MENU then <ENTER>.", 14)}}},
      {kYellow, kLightBlue, false, TitleBox()},
      {kBlack, kLightGrey, false, PanelBars()},
      {kBlack, kBlack, false, Shadow()},
      {kBlack,
       kLightGrey,
       false,
       {{9, 27, Padded(1, "(1) First order filter.", 3)},
        {11, 27, Padded(1, "(2) Second order filter.", 2)},
        {13, 27, Padded(1, "(3) Third order filter.", 3)},
        {15, 27, Padded(1, "(4) Quit this program.", 4)},
        {17, 27, Padded(5, "Selection is", 10)}}},
      {kWhite, kBlue, false, {{17, 45, Blanks(3)}}},
  };
}

}  // namespace

std::string ShowMainMenu(TextConsole& console) {
  console.EnterTextMode();
  Paint(console, MenuSteps());
  return console.ReadReply(17, 46, "");
}

void ShowSelectionError(TextConsole& console) {
  Paint(console, {{kWhite, kBlue, true, {}}});
  console.Beep();
  Paint(console, {{kWhite,
                   kBlue,
                   false,
                   {{12, 18, "You must select 1 to 4 from the MAIN MENU."}}}});
  // The reply is dropped; the call only holds the message until Enter.
  console.ReadNumberReply(14, 18, "Press <ENTER> to return to the MAIN MENU.");
}

}  // namespace kelvanor
