#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontends/window/frame_pixels.h"

namespace kelvanor::testing {

// A screenshot as opaque 0xAARRGGBB pixels, and the fewest bits that any
// colour channel of its display has (5 on a 16-bit display), past which
// colours that differ look alike there.
struct XwdImage {
  Frame frame;
  int channelBits = 8;
};

// Reads a screenshot written by xwd (a ZPixmap of 8, 16, 24 or 32 bits a pixel
// on a TrueColor or DirectColor visual); `error` says why not.
std::optional<XwdImage> ReadXwdImage(const std::filesystem::path& path,
                                     std::string& error);

}  // namespace kelvanor::testing
