#pragma once

#include <memory>
#include <string>
#include <variant>

#include "console/front_end.h"
#include "graphics/font.h"

namespace kelvanor {

struct WindowOptions {
  int scale = 0;  // 0: the largest whole multiple of 640 x 480 that fits
  bool fullscreen = false;
};

// The SDL2 window front end. `font` draws the text screen and must outlive
// the front end; the window closes when the front end is destroyed.
// Fails when no display is named or SDL cannot open a window on it.
OpenedFrontEnd OpenWindowFrontEnd(const WindowOptions& options,
                                  const Font8x16& font);

}  // namespace kelvanor

// The window plugin's entry (window.so): OpenWindowFrontEnd's front end,
// owned by the caller, or null with the fault in `fault`.
extern "C" kelvanor::FrontEnd* KelvanorOpenWindow(
    const kelvanor::WindowOptions& options, const kelvanor::Font8x16& font,
    kelvanor::FrontEndFault& fault);
