#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "frontends/terminal/pixel_graphics.h"

namespace kelvanor {

// What Debian's chafa knows of the terminal from the environment (TERM,
// TERM_PROGRAM and the like): whether its kind shows sixel or kitty images.
struct LibraryKnowledge {
  bool sixel = false;
  bool kitty = false;
};
LibraryKnowledge LibraryKnowledgeOf(char** environment);

// Turns the graphics screen into the escape sequences of one picture, with
// chafa's sixel and kitty encoders. The picture is drawn from the cursor's
// cell; the caller places the cursor first.
class PixelEncoder {
 public:
  PixelEncoder(PixelProtocol protocol, char** environment);
  ~PixelEncoder();
  PixelEncoder(const PixelEncoder&) = delete;
  PixelEncoder& operator=(const PixelEncoder&) = delete;

  // The picture of `framebuffer` (640 x 480 palette indices) as `layout`
  // places it: scaled by whole numbers pixel for pixel, or down smoothly.
  std::string Encode(std::span<const std::uint8_t> framebuffer,
                     const PixelLayout& layout);

 private:
  struct Chafa;
  PixelProtocol protocol_;
  std::unique_ptr<Chafa> chafa_;
};

}  // namespace kelvanor
