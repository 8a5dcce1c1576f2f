#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "graphics/font.h"

namespace kelvanor {

// Why a font cannot be read: "it is not a PSF font", "its glyphs are cut
// short".
struct FontFault {
  std::string message;
};

// Reads an 8 x 16 PSF1 or PSF2 font, plain or gzip-compressed, and arranges
// its glyphs by code-page-437 byte through the font's Unicode table. Fails
// on a file that is no such font, is damaged or cut short, has no Unicode
// table, or is larger than 4 MiB.
std::variant<Font8x16, FontFault> ParsePsfFont(
    std::span<const std::uint8_t> fileBytes);

// Reads the font file at `path` as ParsePsfFont does; fails also when the
// file cannot be read.
std::variant<Font8x16, FontFault> LoadPsfFont(
    const std::filesystem::path& path);

}  // namespace kelvanor
