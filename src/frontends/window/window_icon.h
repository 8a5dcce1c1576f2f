#pragma once

#include <cstdint>
#include <span>

namespace kelvanor {

// The window's icon: the packaged data/kelvanor.svg, drawn at build time
// into the program, so the window needs no icon file at run time.
struct WindowIcon {
  int width = 0;
  int height = 0;
  // Straight (not premultiplied) alpha, 0xAARRGGBB, row by row from the
  // top left.
  std::span<const std::uint32_t> argbPixels;
};

// Written at build time by tools/icon_source.cc.
extern const WindowIcon kWindowIcon;

}  // namespace kelvanor
