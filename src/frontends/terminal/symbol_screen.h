#pragma once

#include <optional>
#include <vector>

#include "console/screen_model.h"
#include "frontends/terminal/cell_look.h"
#include "frontends/terminal/size_notice.h"

namespace kelvanor {

// Where and how large the screen stands in a terminal that shows it in
// characters: the text screen one terminal cell to each of its cells, the
// graphics screen `scale` x `scale` terminal cells to each of its 8 x 16
// cells, at the largest whole scale that fits; both centred.
struct SymbolLayout {
  int scale = 1;
  int top = 0;   // the terminal row of the screen's first row, from 0
  int left = 0;  // the terminal column of its first column, from 0
  int rows = 0;  // terminal rows and columns the screen takes
  int columns = 0;
  bool operator==(const SymbolLayout&) const = default;
};

// The layout of the screen that is up in a terminal of `size`; nothing when
// the terminal is smaller than the screen at scale 1 (80 x 25 or 80 x 30).
std::optional<SymbolLayout> LayoutSymbols(const ScreenModel& screen,
                                          TerminalSize size);

// The screen as the terminal shows it: layout.rows x layout.columns cells
// in row order, and the cell of its cursor (from 0) among them.
struct SymbolScreen {
  std::vector<CellLook> cells;
  int cursorRow = 0;
  int cursorColumn = 0;
};

// The drawing shows as braille dots (BrailleOfScaledCell); the texts
// written on it stay characters. At a scale above 1 each text, made of the
// characters between two blanks in a row, stands on the middle row of its
// enlarged cells and centred in them, so that it stays where the picture
// has it and reads as one word.
SymbolScreen DrawSymbols(const ScreenModel& screen, const SymbolLayout& layout);

}  // namespace kelvanor
