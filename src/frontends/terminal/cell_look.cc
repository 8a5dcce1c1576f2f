#include "frontends/terminal/cell_look.h"

#include "charset/cp437.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr std::uint8_t kGraphicsTextBackground = 0;

// The PC shows the byte 0 as a blank; the terminal cannot take U+0000.
char32_t ShownCharacter(std::uint8_t byte) {
  return byte == 0 ? U' ' : Cp437ToUnicode(byte);
}

}  // namespace

CellLook LookOfTextCell(const TextCell& cell) {
  return {ShownCharacter(cell.character), cell.foreground,
          ShownTextBackground(cell.background)};
}

CellLook LookOfGraphicsText(const GraphicsTextCell& cell) {
  return {ShownCharacter(cell.character), cell.colour, kGraphicsTextBackground};
}

}  // namespace kelvanor
