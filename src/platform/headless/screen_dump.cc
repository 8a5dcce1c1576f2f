/*
 * Writes parts of a screen model as UTF-8 text, or its colours as runs, with rows and columns
 * counted from 1. Characters go from code page 437 through Unicode to UTF-8, so one cell may take
 * several bytes.
 */
#include "platform/headless/screen_dump.h"

#include "console/cp437.h"
#include "console/utf8.h"

namespace kelvanor {

std::string TextOf(const ScreenModel& screen, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    out += Utf8Of(Cp437ToUnicode(screen.TextAt(row, c).character));
  }
  return out;
}

// Each run is written as foreground/background*count: cells coloured 7/0, 7/0 and 15/1 give "7/0*2
// 15/1*1". The loop goes one step past the last cell to close the final run, and the end test
// comes first so that no cell beyond the range is compared.
std::string ColoursOf(const ScreenModel& screen, int row, int column,
                      int length) {
  std::string out;
  int runStart = column;
  for (int c = column; c <= column + length; ++c) {
    const bool runEnds = c == column + length ||
                         screen.TextAt(row, c).foreground !=
                             screen.TextAt(row, runStart).foreground ||
                         screen.TextAt(row, c).background !=
                             screen.TextAt(row, runStart).background;
    if (!runEnds) continue;
    const TextCell& cell = screen.TextAt(row, runStart);
    if (!out.empty()) out += ' ';
    out += std::to_string(cell.foreground) + "/" +
           std::to_string(cell.background) + "*" + std::to_string(c - runStart);
    runStart = c;
  }
  return out;
}

std::string TextScreen(const ScreenModel& screen) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    out += TextOf(screen, row, 1, kTextColumns) + "\n";
  }
  return out;
}

std::string GraphicsTextOf(const ScreenModel& screen, int row, int column,
                           int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    const GraphicsTextCell& cell = screen.GraphicsTextAt(row, c);
    // A cell without text becomes a space, which keeps the columns aligned.
    out += cell.holdsText ? Utf8Of(Cp437ToUnicode(cell.character)) : " ";
  }
  return out;
}

}  // namespace kelvanor
