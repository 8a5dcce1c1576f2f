#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/screen_model.h"
#include "frontends/window/frame_layout.h"
#include "graphics/font.h"

namespace kelvanor {

// A picture of 0xAARRGGBB pixels, row major.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

// The screen that is up in the VGA palette, without the cursor: the text
// screen 640 x 400, the graphics screen 640 x 480.
Frame ComposeFrame(const ScreenModel& screen, const Font8x16& font);

// The cursor as a PC shows it: an underline on the last two scan lines of
// its cell, in the colour of the cell's text.
struct CursorMark {
  PixelRect cell;
  PixelRect underline;
  std::uint32_t colour = 0;
};

// Nothing while the console waits for no reply.
std::optional<CursorMark> CursorMarkOf(const ScreenModel& screen);

void Fill(Frame& frame, const PixelRect& rect, std::uint32_t colour);
void CopyRect(const Frame& from, Frame& to, const PixelRect& rect);

}  // namespace kelvanor
