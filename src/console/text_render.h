#pragma once

#include <cstdint>
#include <vector>

#include "console/font.h"
#include "console/screen_model.h"

namespace kelvanor {

inline constexpr int kTextScreenWidth = kTextColumns * kCellWidth;  // 640
inline constexpr int kTextScreenHeight = kTextRows * kCellHeight;   // 400

// The text screen as a VGA adapter draws it: 640 x 400 palette indices, row
// major, each cell's glyph in its foreground on its shown background.
std::vector<std::uint8_t> RenderTextScreen(const ScreenModel& screen,
                                           const Font8x16& font);

}  // namespace kelvanor
