/*
 * Reads the console font from a file and turns a failed read into the end of the program, with a
 * message naming the file and the cause.
 */
#include "console/console_font.h"

#include <variant>

#include "console/program_end.h"

namespace kelvanor {

Font8x16 LoadConsoleFontOrEnd(const std::filesystem::path& path) {
  auto loaded = LoadPsfFont(path);
  if (const auto* fault = std::get_if<FontFault>(&loaded)) {
    EndProgram(kExitFatalError, UnreadableFontLine(path, *fault));
  }
  // EndProgram throws, so this line is reached only when `loaded` holds a font.
  return std::get<Font8x16>(loaded);
}

std::string UnreadableFontLine(const std::filesystem::path& path,
                               const FontFault& fault) {
  std::string line = "kelvanor: cannot read the console font " + path.string() +
                     ": " + fault.message;
  if (path == kConsoleFontPath) {
    line += "; install the Debian package ";
    line += kConsoleFontPackage;
  }
  return line;
}

}  // namespace kelvanor
