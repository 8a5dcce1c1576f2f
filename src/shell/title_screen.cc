/*
 * Paints the title screen and waits for a reply before returning. TitleSteps clears the screen,
 * then sets a heading box and a description box on it, each with a black shadow. The texts are cut
 * to fit exactly between the box sides.
 */
#include "shell/title_screen.h"

#include "console/text_console.h"
#include "shell/screen_text.h"

namespace kelvanor {
namespace {

// Each shadow lies one row down and two columns right of its box: the box at rows 5 to 8, columns
// 20 to 62, gets columns 63 and 64 and row 9.
std::vector<TextPlacement> Shadows() {
  std::vector<TextPlacement> shadows;
  for (int row = 6; row <= 8; ++row) shadows.push_back({row, 63, Blanks(2)});
  shadows.push_back({9, 22, Blanks(43)});
  for (int row = 12; row <= 20; ++row) shadows.push_back({row, 63, Blanks(2)});
  shadows.push_back({20, 22, Blanks(43)});
  return shadows;
}

std::vector<TextPlacement> Description() {
  // Each line is padded to 41 cells, columns 21 to 61, so the blue ground has no gaps.
  return {{12, 21, Padded(5, "This program computes the value of", 2)},
          {13, 21, Padded(1, "the components required to build an", 5)},
          {14, 21, Padded(1, "active high-pass filter using a bipolar", 1)},
          {15, 21, Padded(1, "op-amp. It employs a dual supply rail", 3)},
          {16, 21, Padded(1, "with a gain of one (less at higher", 6)},
          {17, 21, Padded(1, "frequencies). You select first, second", 2)},
          {18, 21, Padded(1, "or third order design.", 18)}};
}

std::vector<PaintStep> TitleSteps() {
  return {
      {kBlue, kCyan, true, {}},
      {kWhite,
       kBlue,
       false,
       {{2, 1, Padded(35, "QUORBIXWARE", 34)},
        {6, 21, Padded(6, "HIGH-PASS ACTIVE OP-AMP FILTER", 5)},
        {7, 21, Blanks(41)}}},
      {kYellow, kLightBlue, false, DoubleLineBox(5, 20, 8, 62)},
      {kYellow, kLightBlue, false, DoubleLineBox(11, 20, 19, 62)},
      {kBlack, kBlack, false, Shadows()},
      {kWhite, kBlue, false, Description()},
      {kWhite,
       kBlue,
       false,
       {{25, 1, Padded(28, "Press <ENTER> to continue.", 26)}}},
  };
}

}  // namespace

void ShowTitleScreen(TextConsole& console) {
  console.ClearText();  // in the colours the console starts with
  Paint(console, TitleSteps());
  // Column 55 is the cell right after the prompt; the reply itself is ignored.
  console.ReadReply(25, 55, "");
}

}  // namespace kelvanor
