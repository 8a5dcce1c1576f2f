#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontends/window/frame_pixels.h"

namespace kelvanor::testing {

// Reads a PNG as opaque 0xAARRGGBB pixels; `error` says why not.
std::optional<Frame> ReadPngPicture(const std::filesystem::path& path,
                                    std::string& error);

}  // namespace kelvanor::testing
