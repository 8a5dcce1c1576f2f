#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frontends/terminal/terminal_graphics.h"

namespace kelvanor {

enum class FrontEndChoice { kAutomatic, kWindow, kTerminal, kHeadless };

// How the program reaches the screen; the system itself reads no command
// line, so these choose nothing but the front end.
struct Options {
  FrontEndChoice frontEnd = FrontEndChoice::kAutomatic;
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  std::string keyScriptPath;      // headless: the keys to type
  std::string snapshotDirectory;  // headless: where to write PNG pictures
  std::string transcriptPath;     // headless: where to write the screens' text
  std::string fontPath;  // empty: the console font of console-setup-linux
  TerminalGraphics terminalGraphics = TerminalGraphics::kAuto;
  bool showHelp = false;
  bool showVersion = false;
};

struct OptionFault {
  std::string message;  // one line, without the program's name
};

// Reads the program's arguments (without the program's name): an option's
// value follows it as the next argument or after "=" ("--scale 2",
// "--scale=2"). Fails on an unknown option or operand, an option without
// its value, a bad value, or --snapshots or --transcript without --keys.
std::variant<Options, OptionFault> ParseOptions(
    const std::vector<std::string_view>& arguments);

// What the program prints to stderr on an option error, as GNU programs do:
// the fault in one line, then where to read more.
std::string OptionFaultText(const OptionFault& fault);

// The text of --help: every option, the keys of each screen and every exit
// status, in lines of at most 80 characters.
std::string UsageText();

// The text of --version: the program's version, its copyright and licence.
std::string VersionText(std::string_view version);

}  // namespace kelvanor
