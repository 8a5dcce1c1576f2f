#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "graphics/picture.h"

namespace kelvanor {

// Writes `picture` as an indexed-colour PNG in the VGA palette. Returns the
// reason when the file cannot be written or the picture's size does not
// match its pixels.
std::optional<std::string> WritePng(const std::filesystem::path& path,
                                    const Picture& picture);

// The same PNG file as bytes in memory, for a writer that puts files in
// place whole. Returns the reason when the picture cannot be encoded.
std::optional<std::string> EncodePng(const Picture& picture, std::string& png);

}  // namespace kelvanor
