#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

#include "console/font.h"

namespace kelvanor {

// The console font the program draws its text with, from Debian's
// console-setup-linux package.
inline constexpr const char* kConsoleFontPath =
    "/usr/share/consolefonts/FullGreek-VGA16.psf.gz";
inline constexpr const char* kConsoleFontPackage = "console-setup-linux";

struct FontError {
  std::string message;
};

// Reads an 8 x 16 PSF1 or PSF2 font, plain or gzip-compressed, and arranges
// its glyphs by code-page-437 byte through the font's Unicode table.
std::variant<Font8x16, FontError> ParsePsfFont(
    std::span<const std::uint8_t> fileBytes);

std::variant<Font8x16, FontError> LoadPsfFont(
    const std::filesystem::path& path);

// The font the program cannot start without: when it cannot be read, the
// program ends with UnreadableFontLine.
Font8x16 LoadConsoleFontOrEnd(
    const std::filesystem::path& path = kConsoleFontPath);

// The line that reports the font at `path` unreadable: the file and why,
// and for the default font the package that brings it; a font the user
// chose is theirs to mend.
std::string UnreadableFontLine(const std::filesystem::path& path,
                               const FontError& error);

}  // namespace kelvanor
