/*
 * Draws 0xAARRGGBB frames straight onto an X window by fitting each pixel to the channel masks of
 * the window's visual. MakeX11Picture collects the display, window and visual through SDL, and the
 * object it returns keeps one client-side image between calls. Show writes a region into that
 * image and sends the same rectangle to the server. The display and window stay SDL's, so the
 * picture must be destroyed before SDL closes the display.
 */
#include "frontends/window/x11_picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

namespace kelvanor {
namespace {

// The 8-bit value `value` in the bits of `mask`, its top bits kept.
unsigned long IntoMask(std::uint32_t value, unsigned long mask) {
  // For 0, countr_zero gives the full width of the type, and a shift by that much is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // With mask 0xE0 (3 bits, shift 5), the value 0xB5 keeps its top bits as 5 and ends as 0xA0. A
  // mask wider than 8 bits gets zeros below the value.
  const unsigned long kept =
      bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (kept << shift) & mask;
}

struct ImageDeleter {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

class XlibPicture final : public X11Picture {
 public:
  XlibPicture(Display* display, Window window, const XVisualInfo& visual)
      : display_(display), window_(window), visual_(visual) {
    gc_ = XCreateGC(display_, window_, 0, nullptr);
  }
  ~XlibPicture() override { XFreeGC(display_, gc_); }
  XlibPicture(const XlibPicture&) = delete;
  XlibPicture& operator=(const XlibPicture&) = delete;

  void Show(const Frame& picture, const PixelRect& region) override {
    if (region.empty() || !FitImage(picture.width, picture.height)) return;
    for (int y = region.y; y < region.y + region.height; ++y) {
      for (int x = region.x; x < region.x + region.width; ++x) {
        XPutPixel(image_.get(), x, y,
                  TrueColorPixel(picture.At(x, y), visual_.red_mask,
                                 visual_.green_mask, visual_.blue_mask));
      }
    }
    // Only pixels written just above are sent, so the zeroed rest of a new image does not reach
    // the window.
    XPutImage(display_, window_, gc_, image_.get(), region.x, region.y,
              region.x, region.y, static_cast<unsigned>(region.width),
              static_cast<unsigned>(region.height));
    XFlush(display_);
  }

 private:
  // An image of the picture's size, made anew when the window's size
  // changed.
  bool FitImage(int width, int height) {
    if (image_ && image_->width == width && image_->height == height) {
      return true;
    }
    // Given 0 bytes per line, Xlib works out the row length itself; the allocation below depends
    // on it.
    image_.reset(XCreateImage(display_, visual_.visual,
                              static_cast<unsigned>(visual_.depth), ZPixmap, 0,
                              nullptr, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 8, 0));
    if (!image_) return false;
    // XDestroyImage frees the data with free().
    image_->data = static_cast<char*>(
        std::calloc(static_cast<std::size_t>(image_->bytes_per_line), height));
    if (image_->data == nullptr) image_.reset();
    return image_ != nullptr;
  }

  Display* display_;
  Window window_;
  XVisualInfo visual_;
  GC gc_;
  std::unique_ptr<XImage, ImageDeleter> image_;
};

}  // namespace

unsigned long TrueColorPixel(std::uint32_t colour, unsigned long redMask,
                             unsigned long greenMask, unsigned long blueMask) {
  return IntoMask(colour >> 16 & 0xFF, redMask) |
         IntoMask(colour >> 8 & 0xFF, greenMask) |
         IntoMask(colour & 0xFF, blueMask);
}

std::unique_ptr<X11Picture> MakeX11Picture(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
    return nullptr;
  }
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(attributes.visual);
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  if (found == nullptr) return nullptr;
  const XVisualInfo visual = *found;
  XFree(found);
  if (visual.c_class != TrueColor) return nullptr;
  return std::make_unique<XlibPicture>(display, info.info.x11.window, visual);
}

}  // namespace kelvanor
