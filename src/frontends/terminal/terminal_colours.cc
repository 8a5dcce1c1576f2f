/*
 * Maps a PC colour pair through one table, then reduces it in steps to what the terminal's colour
 * count allows.
 */
#include "frontends/terminal/terminal_colours.h"

#include <array>

namespace kelvanor {
namespace {

// Swaps bits 0 and 2 of the index and keeps bit 3, the bright bit: PC 6 gives ANSI 3.
constexpr std::array<short, 16> kAnsiOfPc = {0, 4,  2,  6,  1, 5,  3,  7,
                                             8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kFullColourCount = 16;
constexpr int kBaseColourCount = 8;
constexpr std::uint8_t kFirstBrightColour = 8;

short Ansi(std::uint8_t pcColour) { return kAnsiOfPc[pcColour & 15]; }

// Drops brightness: PC 12 becomes ANSI 9, then 1.
short Base(std::uint8_t pcColour) {
  return static_cast<short>(Ansi(pcColour) % kBaseColourCount);
}

}  // namespace

TerminalColours TerminalColoursOf(std::uint8_t foreground,
                                  std::uint8_t background, int colourCount) {
  if (colourCount >= kFullColourCount) {
    return {Ansi(foreground), Ansi(background), false, false};
  }
  if (colourCount >= kBaseColourCount) {
    return {Base(foreground), Base(background),
            foreground >= kFirstBrightColour, false};
  }
  // Background 8 reduces to base 0, so it is not reversed, just like black.
  return {0, 0, foreground >= kFirstBrightColour, Base(background) != 0};
}

bool ColoursWanted(const char* noColorValue) {
  return noColorValue == nullptr || *noColorValue == '\0';
}

}  // namespace kelvanor
