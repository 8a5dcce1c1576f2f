#pragma once

#include <cstdint>

namespace kelvanor {

// A PC colour pair as a terminal of `colourCount` colours shows it. ANSI
// colour numbers order red, green and blue the other way round from the PC
// (ANSI 1 is red, PC 1 blue). A terminal of fewer than 16 colours gets the
// eight base colours, with bold for a bright foreground; one without
// colours gets reverse video for a cell on a coloured background.
struct TerminalColours {
  short foreground = 7;
  short background = 0;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalColours&) const = default;
};

TerminalColours TerminalColoursOf(std::uint8_t foreground,
                                  std::uint8_t background, int colourCount);

// False when the NO_COLOR variable (no-color.org), whose value is given, is
// set and not empty: the screens then take the form they have on a
// terminal without colours.
bool ColoursWanted(const char* noColorValue);

}  // namespace kelvanor
