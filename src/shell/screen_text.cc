/*
 * Builds and paints text screens. The helpers make strings and placements, and Paint writes them
 * in list order, so a later text covers an earlier one. The colours of the last step stay set for
 * whatever the console prints next.
 */
#include "shell/screen_text.h"

#include "console/text_console.h"

namespace kelvanor {

void Paint(TextConsole& console, const std::vector<PaintStep>& steps) {
  for (const PaintStep& step : steps) {
    console.SetTextColours(step.foreground, step.background);
    if (step.clearFirst) console.ClearText();
    for (const TextPlacement& placement : step.placements) {
      console.PrintAt(placement.row, placement.column, placement.text);
    }
  }
}

std::string Padded(int before, std::string_view text, int after) {
  return Blanks(before) + std::string(text) + Blanks(after);
}

std::string Repeat(int count, std::uint8_t code) {
  // The count must not be negative: the cast would make it a huge size and the string constructor
  // would throw.
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

std::string Blanks(int count) { return Repeat(count, ' '); }

std::vector<TextPlacement> DoubleLineBox(int topRow, int leftColumn,
                                         int bottomRow, int rightColumn) {
  // The corners take one cell each: columns 27 and 53 leave an edge of 25 cells, 28 to 52.
  const std::string edge =
      Repeat(rightColumn - leftColumn - 1, kDoubleHorizontal);
  const std::string side = Repeat(1, kDoubleVertical);
  std::vector<TextPlacement> box = {
      {topRow, leftColumn + 1, edge},
      {topRow, leftColumn, Repeat(1, kDoubleUpperLeft)},
      {topRow, rightColumn, Repeat(1, kDoubleUpperRight)}};
  for (int row = topRow + 1; row < bottomRow; ++row) {
    box.push_back({row, leftColumn, side});
    box.push_back({row, rightColumn, side});
  }
  box.push_back({bottomRow, leftColumn + 1, edge});
  box.push_back({bottomRow, leftColumn, Repeat(1, kDoubleLowerLeft)});
  box.push_back({bottomRow, rightColumn, Repeat(1, kDoubleLowerRight)});
  return box;
}

}  // namespace kelvanor
