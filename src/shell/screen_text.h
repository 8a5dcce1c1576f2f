#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "graphics/palette.h"

namespace kelvanor {

// A text of a screen: written with one PrintAt at its row and column.
struct TextPlacement {
  int row;
  int column;
  std::string text;
};

// A group of texts written in one colour pair, after an optional ClearText.
struct PaintStep {
  PcColour foreground;
  PcColour background;
  bool clearFirst;
  std::vector<TextPlacement> placements;
};

// Runs the steps in order on `console`: each sets its colours, clears the
// text screen when it says so, then writes its texts with PrintAt.
void Paint(TextConsole& console, const std::vector<PaintStep>& steps);

// `before` blanks, the text, `after` blanks: a fixed-width screen text.
std::string Padded(int before, std::string_view text, int after);
// The character of code `code`, `count` times.
std::string Repeat(int count, std::uint8_t code);
std::string Blanks(int count);

// The double-line frame of a box whose corners stand at the rows and columns
// given; the cells inside are left alone.
std::vector<TextPlacement> DoubleLineBox(int topRow, int leftColumn,
                                         int bottomRow, int rightColumn);

// Code-page-437 box characters.
inline constexpr std::uint8_t kDoubleHorizontal = 205;
inline constexpr std::uint8_t kDoubleVertical = 186;
inline constexpr std::uint8_t kDoubleUpperLeft = 201;
inline constexpr std::uint8_t kDoubleUpperRight = 187;
inline constexpr std::uint8_t kDoubleLowerLeft = 200;
inline constexpr std::uint8_t kDoubleLowerRight = 188;

}  // namespace kelvanor
