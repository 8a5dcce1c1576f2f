#include "shell/main_menu.h"

#include "console/text_console.h"
#include "shell/screen_text.h"

namespace kelvanor {
namespace {

std::vector<TextPlacement> TitleBox() {
  const std::string edge = Repeat(25, kDoubleHorizontal);
  const std::string side = Repeat(1, kDoubleVertical);
  return {{5, 28, edge},
          {5, 27, Repeat(1, kDoubleUpperLeft)},
          {5, 53, Repeat(1, kDoubleUpperRight)},
          {6, 27, side},
          {6, 53, side},
          {6, 28, Padded(8, "MAIN MENU", 8)},
          {7, 28, edge},
          {7, 27, Repeat(1, kDoubleLowerLeft)},
          {7, 53, Repeat(1, kDoubleLowerRight)}};
}

std::vector<TextPlacement> PanelBars() {
  std::vector<TextPlacement> bars;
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
      {0, 3, true, {}},
      {15,
       1,
       false,
       {{2, 1, Padded(21, "VORN - HIGH-PASS ACTIVE OP-AMP FILTER", 22)},
        {25, 1,
         Padded(17, "Make a selection from the MAIN MENU then <ENTER>.", 14)}}},
      {14, 9, false, TitleBox()},
      {0, 7, false, PanelBars()},
      {0, 0, false, Shadow()},
      {0,
       7,
       false,
       {{9, 27, Padded(1, "(1) First order filter.", 3)},
        {11, 27, Padded(1, "(2) Second order filter.", 2)},
        {13, 27, Padded(1, "(3) Third order filter.", 3)},
        {15, 27, Padded(1, "(4) Quit this program.", 4)},
        {17, 27, Padded(5, "Selection is", 10)}}},
      {15, 1, false, {{17, 45, Blanks(3)}}},
  };
}

}  // namespace

std::string ShowMainMenu() {
  TextConsole& console = Console();
  console.EnterTextMode();
  Paint(MenuSteps());
  return console.ReadReply(17, 46, "");
}

void ShowSelectionError() {
  TextConsole& console = Console();
  Paint({{15, 1, true, {}}});
  console.Beep();
  Paint({{15,
          1,
          false,
          {{12, 18, "You must select 1 to 4 from the MAIN MENU."}}}});
  console.ReadNumberReply(14, 18, "Press <ENTER> to return to the MAIN MENU.");
}

}  // namespace kelvanor
