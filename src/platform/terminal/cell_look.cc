/*
 * Turns a cell of the screen model into a look, choosing first by screen mode and then, on a
 * graphics screen, by whether the cell holds text or must be reduced from pixels to braille.
 */
#include "platform/terminal/cell_look.h"

#include "console/cp437.h"
#include "console/palette.h"
#include "platform/terminal/braille.h"

namespace kelvanor {
namespace {

// Text on a graphics screen brings only its own colour, so its background is fixed, whatever
// pixels lie beneath.
constexpr std::uint8_t kGraphicsTextBackground = 0;

// The PC shows the byte 0 as a blank; the terminal cannot take U+0000.
char32_t ShownCharacter(std::uint8_t byte) {
  return byte == 0 ? U' ' : Cp437ToUnicode(byte);
}

CellLook LookOfTextCell(const TextCell& cell) {
  return {ShownCharacter(cell.character), cell.foreground,
          ShownTextBackground(cell.background)};
}

CellLook LookOfGraphicsCell(const ScreenModel& screen, int row, int column) {
  const GraphicsTextCell& text = screen.GraphicsTextAt(row, column);
  if (text.holdsText) {
    return {ShownCharacter(text.character), text.colour,
            kGraphicsTextBackground};
  }
  // Both numbers still count from 1 here: cell (2, 3) starts at pixel x 16, y 16.
  return BrailleOfCell(screen.pixels(), row, column);
}

}  // namespace

CellLook LookOfCell(const ScreenModel& screen, int row, int column) {
  if (screen.mode() == ScreenMode::kText) {
    return LookOfTextCell(screen.TextAt(row, column));
  }
  return LookOfGraphicsCell(screen, row, column);
}

}  // namespace kelvanor
