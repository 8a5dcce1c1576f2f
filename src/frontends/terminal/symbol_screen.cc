/*
 * Turns the screen model into a grid of terminal cells and a cursor position, for showing it in
 * characters. LayoutSymbols picks the scale and the centred place, and DrawSymbols draws by that
 * layout, so the layout must match the mode that is up. Text mode is copied cell for cell; in
 * graphics mode the drawing is laid down first, the texts are written over it row by row, and the
 * cursor is set from where those texts ended up. Rows and columns count from 1 in the screen model
 * and from 0 in the result.
 */
#include "frontends/terminal/symbol_screen.h"

#include <algorithm>
#include <array>

#include "frontends/terminal/braille.h"

namespace kelvanor {
namespace {

// One text on a row of the graphics screen: columns [first, end), from 1.
struct TextRun {
  int first = 0;
  int end = 0;
};

bool IsTextBlank(const GraphicsTextCell& cell) {
  return cell.character == ' ' || cell.character == 0;
}

// The runs of written characters on `row`, broken where no text was written
// and at two blanks in a row; blanks at either end of a run are not in it.
std::vector<TextRun> TextRuns(const ScreenModel& screen, int row) {
  std::vector<TextRun> runs;
  int column = 1;
  while (column <= kTextColumns) {
    const GraphicsTextCell& cell = screen.GraphicsTextAt(row, column);
    if (!cell.holdsText || IsTextBlank(cell)) {
      ++column;
      continue;
    }
    TextRun run{column, column + 1};
    for (int next = column + 1; next <= kTextColumns; ++next) {
      const GraphicsTextCell& following = screen.GraphicsTextAt(row, next);
      if (!following.holdsText) break;
      if (IsTextBlank(following)) {
        // A single blank joins two words, a second one ends the run: with "AB CD" in columns 1 to
        // 5, blanks in 6 and 7 and a lone E in 8, the runs are [1, 6) and [8, 9). The last column
        // is tested first so that the column after it is not read.
        const bool blankFollows =
            next == kTextColumns ||
            !screen.GraphicsTextAt(row, next + 1).holdsText ||
            IsTextBlank(screen.GraphicsTextAt(row, next + 1));
        if (blankFollows) break;
        continue;
      }
      run.end = next + 1;
    }
    runs.push_back(run);
    column = run.end;
  }
  return runs;
}

// The terminal column (from 0) each written character of a row stands in,
// or -1 for cells that hold none.
using PlacedColumns = std::array<int, kTextColumns + 1>;

SymbolScreen DrawTextScreen(const ScreenModel& screen,
                            const SymbolLayout& layout) {
  SymbolScreen shown;
  shown.cells.reserve(static_cast<std::size_t>(layout.rows * layout.columns));
  for (int row = 1; row <= layout.rows; ++row) {
    for (int column = 1; column <= layout.columns; ++column) {
      shown.cells.push_back(LookOfTextCell(screen.TextAt(row, column)));
    }
  }
  shown.cursorRow = screen.cursorRow() - 1;
  // A cursor past the last column shows in the last one.
  shown.cursorColumn = std::min(screen.cursorColumn(), kTextColumns) - 1;
  return shown;
}

void DrawDrawing(const ScreenModel& screen, const SymbolLayout& layout,
                 std::vector<CellLook>& cells) {
  const int scale = layout.scale;
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      const GraphicsTextCell& text =
          screen.GraphicsTextAt(row / scale + 1, column / scale + 1);
      // A cell that holds text is blanked in all its scale x scale terminal cells, because its
      // character, written later by DrawTexts, covers just one of them.
      cells[row * layout.columns + column] =
          text.holdsText ? LookOfGraphicsText({true, ' ', text.colour})
                         : BrailleOfScaledCell(screen.framebuffer().pixels,
                                               scale, row, column);
    }
  }
}

int TextRowOf(int row, int scale) {
  // Row 2 at scale 3 covers terminal rows 3 to 5 and gives 4; an even scale takes the upper of its
  // two middle rows.
  return (row - 1) * scale + (scale - 1) / 2;
}

PlacedColumns DrawTexts(const ScreenModel& screen, const SymbolLayout& layout,
                        int row, std::vector<CellLook>& cells) {
  PlacedColumns placed;
  placed.fill(-1);
  const int scale = layout.scale;
  const int terminalRow = TextRowOf(row, scale);
  for (const TextRun& run : TextRuns(screen, row)) {
    const int length = run.end - run.first;
    // Half of the spare cells go before the text: 5 characters from column 11 at scale 2 own
    // columns 20 to 29 and start at 20 + 5 / 2 = 22.
    const int start = (run.first - 1) * scale + length * (scale - 1) / 2;
    for (int i = 0; i < length; ++i) {
      placed[run.first + i] = start + i;
      cells[terminalRow * layout.columns + start + i] =
          LookOfGraphicsText(screen.GraphicsTextAt(row, run.first + i));
    }
  }
  return placed;
}

// The cursor follows the text before it: after the nearest character placed
// to its left on the same row, as far on as it is in the screen's grid.
int CursorColumnOf(const PlacedColumns& placed, int column, int scale) {
  // The search begins at the cursor's own column, so a cursor on a character stays on it. At scale
  // 2, with column 15 placed at 26, a cursor in column 16 shows at 27 rather than 30.
  for (int before = column; before >= 1; --before) {
    if (placed[before] >= 0) return placed[before] + (column - before);
  }
  return (column - 1) * scale;
}

SymbolScreen DrawGraphicsScreen(const ScreenModel& screen,
                                const SymbolLayout& layout) {
  SymbolScreen shown;
  shown.cells.resize(static_cast<std::size_t>(layout.rows * layout.columns));
  DrawDrawing(screen, layout, shown.cells);
  const int cursorColumn = std::min(screen.cursorColumn(), kTextColumns);
  for (int row = 1; row <= kGraphicsRows; ++row) {
    const PlacedColumns placed = DrawTexts(screen, layout, row, shown.cells);
    if (row == screen.cursorRow()) {
      shown.cursorRow = TextRowOf(row, layout.scale);
      shown.cursorColumn = CursorColumnOf(placed, cursorColumn, layout.scale);
    }
  }
  return shown;
}

}  // namespace

std::optional<SymbolLayout> LayoutSymbols(const ScreenModel& screen,
                                          TerminalSize size) {
  // Also guarantees a scale of at least 1, by which DrawDrawing divides.
  if (!Fits(size, {kTextColumns, screen.rows()})) return std::nullopt;
  const int scale =
      screen.mode() == ScreenMode::kGraphics
          ? std::min(size.columns / kTextColumns, size.rows / screen.rows())
          : 1;
  const int rows = screen.rows() * scale;
  const int columns = kTextColumns * scale;
  return SymbolLayout{scale, (size.rows - rows) / 2,
                      (size.columns - columns) / 2, rows, columns};
}

SymbolScreen DrawSymbols(const ScreenModel& screen,
                         const SymbolLayout& layout) {
  if (screen.mode() == ScreenMode::kText) {
    return DrawTextScreen(screen, layout);
  }
  return DrawGraphicsScreen(screen, layout);
}

}  // namespace kelvanor
