/*
 * Turns a stretch of one row's cells into strings, the characters as UTF-8 and the colours as run
 * lengths. The two colour functions differ in the label they give a cell, and Runs groups the
 * labels for both. Rows and columns go to the screen model as given.
 */
#include "frontends/headless/screen_dump.h"

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace kelvanor {

std::string TextOf(const ScreenModel& screen, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    out += Utf8Of(Cp437ToUnicode(screen.TextAt(row, c).character));
  }
  return out;
}

namespace {

// Runs of equal labels as "label*count", separated by blanks.
template <typename LabelOfColumn>
std::string Runs(int column, int length, LabelOfColumn labelOf) {
  std::string out;
  int runStart = column;
  // The first cell is labelled before the loop, so it is read even for a length of 0, whose result
  // is empty.
  std::string runLabel = labelOf(column);
  // One step past the last cell closes the final run: labels 5, 5, 7 from column 1 give "5*2" at c
  // = 3 and "7*1" at c = 4.
  for (int c = column + 1; c <= column + length; ++c) {
    std::string label = c < column + length ? labelOf(c) : std::string();
    if (c < column + length && label == runLabel) continue;
    if (!out.empty()) out += ' ';
    out += runLabel + "*" + std::to_string(c - runStart);
    runStart = c;
    runLabel = std::move(label);
  }
  return out;
}

}  // namespace

std::string ColoursOf(const ScreenModel& screen, int row, int column,
                      int length) {
  return Runs(column, length, [&](int c) {
    const TextCell& cell = screen.TextAt(row, c);
    return std::to_string(cell.foreground) + "/" +
           std::to_string(cell.background);
  });
}

std::string GraphicsColoursOf(const ScreenModel& screen, int row, int column,
                              int length) {
  return Runs(column, length, [&](int c) {
    const GraphicsTextCell& cell = screen.GraphicsTextAt(row, c);
    return cell.holdsText ? std::to_string(cell.colour) : std::string("-");
  });
}

std::string GraphicsTextOf(const ScreenModel& screen, int row, int column,
                           int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    const GraphicsTextCell& cell = screen.GraphicsTextAt(row, c);
    out += cell.holdsText ? Utf8Of(Cp437ToUnicode(cell.character)) : " ";
  }
  return out;
}

}  // namespace kelvanor
