#pragma once

#include "console/screen_model.h"
#include "graphics/font.h"
#include "graphics/picture.h"

namespace kelvanor {

inline constexpr int kTextScreenWidth = kTextColumns * kCellWidth;  // 640
inline constexpr int kTextScreenHeight = kTextRows * kCellHeight;   // 400

// The text screen as a VGA adapter draws it: 640 x 400 pixels, each cell's
// glyph in its foreground on its shown background.
Picture RenderTextScreen(const ScreenModel& screen, const Font8x16& font);

// The screen that is up as a monitor shows it, without the cursor: the
// 640 x 480 graphics framebuffer, or the text screen drawn with `font`.
Picture PictureOf(const ScreenModel& screen, const Font8x16& font);

}  // namespace kelvanor
