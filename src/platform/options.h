#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor {

enum class FrontEndChoice { kAutomatic, kWindow, kTerminal, kHeadless };

// How the terminal shows the graphics screen: as its real pixels where the
// terminal can show them (kAuto asks it), always as pixels, or as symbols.
enum class TerminalGraphics { kAuto, kPixels, kSymbols };

// How the program reaches the screen; the system itself reads no command
// line, so these choose nothing but the front end.
struct Options {
  FrontEndChoice frontEnd = FrontEndChoice::kAutomatic;
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  std::string keyScriptPath;      // headless: the keys to type
  std::string snapshotDirectory;  // headless: where to write PNG pictures
  std::string fontPath;  // empty: the console font of console-setup-linux
  TerminalGraphics terminalGraphics = TerminalGraphics::kAuto;
  bool showHelp = false;
  bool showVersion = false;
};

struct OptionError {
  std::string message;
};

std::variant<Options, OptionError> ParseOptions(
    const std::vector<std::string_view>& arguments);

std::string UsageText();

}  // namespace kelvanor
