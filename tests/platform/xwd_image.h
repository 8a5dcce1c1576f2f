#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/window/frame_pixels.h"

namespace kelvanor::testing {

// Reads a screenshot written by xwd (a ZPixmap of 24 or 32 bits a pixel on
// a TrueColor or DirectColor visual) as opaque 0xAARRGGBB pixels; `error`
// says why not.
std::optional<Frame> ReadXwdImage(const std::filesystem::path& path,
                                  std::string& error);

}  // namespace kelvanor::testing
