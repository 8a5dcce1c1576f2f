#include "schematic/graphics.h"

#include "console/text_console.h"

namespace kelvanor {

GraphicsState& Graphics() {
  static GraphicsState state;
  return state;
}

void EnterGraphicsMode() {
  Console().EnterGraphicsScreen();
  Graphics() = GraphicsState{};
}

void SetColour(int colour) {
  Graphics().currentColour = static_cast<std::uint8_t>(colour & 15);
  // Text on the graphics screen is drawn in the same colour on black.
  Console().SetTextColours(colour, 0);
}

}  // namespace kelvanor
