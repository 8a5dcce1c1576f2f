#pragma once

#include <memory>

#include "frontends/window/frame_layout.h"
#include "frontends/window/frame_pixels.h"

struct SDL_Window;

namespace kelvanor {

// Shows pictures in an SDL window through Xlib, on an X display of 8 bits a
// pixel that SDL has no surface for: each colour is put into the bits of
// the window's TrueColor visual, as exact as they are.
class X11Picture {
 public:
  virtual ~X11Picture() = default;
  // Shows `region` of `picture`, which has the window's size.
  virtual void Show(const Frame& picture, const PixelRect& region) = 0;
};

// Nothing when the window is not on X11 or its visual is not TrueColor.
std::unique_ptr<X11Picture> MakeX11Picture(SDL_Window* window);

// The pixel value of an 0xAARRGGBB colour on a TrueColor visual of these
// channel masks: each channel cut to the bits its mask has.
unsigned long TrueColorPixel(std::uint32_t colour, unsigned long redMask,
                             unsigned long greenMask, unsigned long blueMask);

}  // namespace kelvanor
