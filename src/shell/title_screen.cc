#include "shell/title_screen.h"

#include "console/text_console.h"
#include "shell/screen_text.h"

namespace kelvanor {
namespace {

std::vector<TextPlacement> UpperBox() {
  const std::string edge = Repeat(41, kDoubleHorizontal);
  const std::string side = Repeat(1, kDoubleVertical);
  return {{5, 21, edge},
          {5, 20, Repeat(1, kDoubleUpperLeft)},
          {5, 62, Repeat(1, kDoubleUpperRight)},
          {6, 20, side},
          {6, 62, side},
          {7, 20, side},
          {7, 62, side},
          {8, 21, edge},
          {8, 20, Repeat(1, kDoubleLowerLeft)},
          {8, 62, Repeat(1, kDoubleLowerRight)}};
}

std::vector<TextPlacement> LowerBox() {
  const std::string edge = Repeat(41, kDoubleHorizontal);
  const std::string side = Repeat(1, kDoubleVertical);
  std::vector<TextPlacement> box = {{11, 21, edge},
                                    {11, 20, Repeat(1, kDoubleUpperLeft)},
                                    {11, 62, Repeat(1, kDoubleUpperRight)}};
  for (int row = 12; row <= 18; ++row) {
    box.push_back({row, 20, side});
    box.push_back({row, 62, side});
  }
  box.push_back({19, 20, Repeat(1, kDoubleLowerLeft)});
  box.push_back({19, 62, Repeat(1, kDoubleLowerRight)});
  box.push_back({19, 21, edge});
  return box;
}

std::vector<TextPlacement> Shadows() {
  std::vector<TextPlacement> shadows;
  for (int row = 6; row <= 8; ++row) shadows.push_back({row, 63, Blanks(2)});
  shadows.push_back({9, 22, Blanks(43)});
  for (int row = 12; row <= 20; ++row) shadows.push_back({row, 63, Blanks(2)});
  shadows.push_back({20, 22, Blanks(43)});
  return shadows;
}

std::vector<TextPlacement> Description() {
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
      {1, 3, true, {}},
      {15,
       1,
       false,
       {{2, 1, Padded(35, "QUORBIXWARE", 34)},
        {6, 21, Padded(6, "HIGH-PASS ACTIVE OP-AMP FILTER", 5)},
        {7, 21, Blanks(41)}}},
      {14, 9, false, UpperBox()},
      {14, 9, false, LowerBox()},
      {0, 0, false, Shadows()},
      {15, 1, false, Description()},
      {15, 1, false, {{25, 1, Padded(28, "Press <ENTER> to continue.", 26)}}},
  };
}

}  // namespace

void ShowTitleScreen() {
  TextConsole& console = Console();
  console.ClearText();  // in the colours the console starts with
  Paint(TitleSteps());
  console.ReadReply(25, 55, "");
}

}  // namespace kelvanor
