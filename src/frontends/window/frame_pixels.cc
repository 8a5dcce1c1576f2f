/*
 * Turns the console's screen model into 32-bit pixels and edits rectangles of them. ComposeFrame
 * gives the picture without a cursor, and CursorMarkOf says where the cursor goes and in which
 * colour. A caller paints that mark with Fill and removes it with CopyRect from a picture that
 * never had it. No state is kept here.
 */
#include "frontends/window/frame_pixels.h"

#include <algorithm>

#include "console/text_render.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kCursorFirstScanLine = 14;
constexpr std::uint32_t kOpaque = 0xFF000000;

// The mask wraps the index into the first 16 palette entries, so 17 reads entry 1.
std::uint32_t Colour(std::uint8_t index) {
  return kOpaque | kVgaPalette[index & 15];
}

std::uint8_t CursorColourIndex(const ScreenModel& screen) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  return screen.mode() == ScreenMode::kText
             ? screen.TextAt(row, column).foreground
             : screen.GraphicsTextAt(row, column).colour;
}

}  // namespace

Frame ComposeFrame(const ScreenModel& screen, const Font8x16& font) {
  const Picture indices = PictureOf(screen, font);
  Frame frame;
  frame.width = indices.width;
  frame.height = indices.height;
  frame.pixels.resize(indices.pixels.size());
  std::transform(indices.pixels.begin(), indices.pixels.end(),
                 frame.pixels.begin(), Colour);
  return frame;
}

std::optional<CursorMark> CursorMarkOf(const ScreenModel& screen) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  // Rows and columns count from 1, pixels from 0: column 5 starts at 4 * kCellWidth. Checking the
  // position first keeps the colour lookup below on the screen.
  if (!screen.cursorVisible() || row < 1 || row > screen.rows() || column < 1 ||
      column > kTextColumns) {
    return std::nullopt;
  }
  CursorMark mark;
  mark.cell = {(column - 1) * kCellWidth, (row - 1) * kCellHeight, kCellWidth,
               kCellHeight};
  mark.underline = {mark.cell.x, mark.cell.y + kCursorFirstScanLine, kCellWidth,
                    kCellHeight - kCursorFirstScanLine};
  mark.colour = Colour(CursorColourIndex(screen));
  return mark;
}

// Nothing is clipped, so `rect` must lie within the frame.
void Fill(Frame& frame, const PixelRect& rect, std::uint32_t colour) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    auto line = frame.pixels.begin() + static_cast<long>(y) * frame.width;
    std::fill(line + rect.x, line + rect.x + rect.width, colour);
  }
}

// One offset serves both frames, so their widths must match.
void CopyRect(const Frame& from, Frame& to, const PixelRect& rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const auto offset = static_cast<long>(y) * from.width + rect.x;
    std::copy_n(from.pixels.begin() + offset, rect.width,
                to.pixels.begin() + offset);
  }
}

}  // namespace kelvanor
