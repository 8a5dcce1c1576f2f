#pragma once

#include <cstdint>
#include <string_view>

namespace kelvanor {

// The state of the one graphics screen.
struct GraphicsState {
  std::uint8_t currentColour = 15;
  std::int16_t penX = 0;
  std::int16_t penY = 0;
};

GraphicsState& Graphics();

// Switches to the graphics screen, every pixel black, current colour 15.
void EnterGraphicsMode();
// Sets the colour of every following line, circle, point, turtle string and
// text on the graphics screen.
void SetColour(int colour);

}  // namespace kelvanor
