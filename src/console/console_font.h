#pragma once

#include <filesystem>
#include <string>

#include "graphics/font.h"
#include "graphics/psf_font.h"

namespace kelvanor {

// The console font the program draws its text with, from Debian's
// console-setup-linux package.
inline constexpr const char* kConsoleFontPath =
    "/usr/share/consolefonts/FullGreek-VGA16.psf.gz";
inline constexpr const char* kConsoleFontPackage = "console-setup-linux";

// The font the program cannot start without: when it cannot be read, the
// program ends with UnreadableFontLine.
Font8x16 LoadConsoleFontOrEnd(
    const std::filesystem::path& path = kConsoleFontPath);

// The line that reports the font at `path` unreadable: the file and why,
// and for the default font the package that brings it; a font the user
// chose is theirs to mend.
std::string UnreadableFontLine(const std::filesystem::path& path,
                               const FontFault& fault);

}  // namespace kelvanor
