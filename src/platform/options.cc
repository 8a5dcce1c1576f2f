/*
 * Reads the command line from left to right into one Options value and stops at the first argument
 * it cannot accept, returning an error instead of the options gathered so far. Options that need a
 * value take it from the next argument through a shared lambda, which also advances the loop.
 * Where options set the same field, the last one wins, so --window after --keys selects the
 * window.
 */
#include "platform/options.h"

#include <charconv>
#include <string>
#include <utility>

namespace kelvanor {
namespace {

constexpr std::string_view kTerminalGraphicsOption = "--terminal-graphics";

// Leaves graphics unchanged when no name matches; names must match exactly, including case.
bool ParseTerminalGraphics(std::string_view text, TerminalGraphics& graphics) {
  constexpr std::pair<std::string_view, TerminalGraphics> kNames[] = {
      {"auto", TerminalGraphics::kAuto},
      {"pixels", TerminalGraphics::kPixels},
      {"symbols", TerminalGraphics::kSymbols},
  };
  for (const auto& [name, value] : kNames) {
    if (text == name) {
      graphics = value;
      return true;
    }
  }
  return false;
}

bool ParseScale(std::string_view text, int& scale) {
  const auto [ptr, error] =
      std::from_chars(text.data(), text.data() + text.size(), scale);
  // from_chars stops at the first character that is no digit, so the end pointer must be checked
  // too: "2x" gives 2 but stops short and is refused. "17" is read whole and fails the range. An
  // empty text is an error of from_chars itself.
  return error == std::errc() && ptr == text.data() + text.size() &&
         scale >= 1 && scale <= 16;
}

}  // namespace

std::variant<Options, OptionError> ParseOptions(
    const std::vector<std::string_view>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    auto value = [&]() -> std::string_view {
      // Moving i onto the value keeps the loop from reading it again as an option. A value is
      // taken whatever it looks like, so --font --help names a font file "--help". After the last
      // argument an empty view comes back, which every caller refuses.
      return i + 1 < arguments.size() ? arguments[++i] : std::string_view();
    };
    if (argument == "--help" || argument == "-h") {
      options.showHelp = true;
    } else if (argument == "--version") {
      options.showVersion = true;
    } else if (argument == "--window") {
      options.frontEnd = FrontEndChoice::kWindow;
    } else if (argument == "--terminal") {
      options.frontEnd = FrontEndChoice::kTerminal;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--scale") {
      if (!ParseScale(value(), options.scale)) {
        return OptionError{"--scale needs a whole number from 1 to 16"};
      }
    } else if (argument == "--keys") {
      options.frontEnd = FrontEndChoice::kHeadless;
      options.keyScriptPath = value();
      if (options.keyScriptPath.empty()) {
        return OptionError{"--keys needs a file name"};
      }
    } else if (argument == "--font") {
      options.fontPath = value();
      if (options.fontPath.empty()) {
        return OptionError{"--font needs a file name"};
      }
    } else if (argument == kTerminalGraphicsOption ||
               argument.starts_with(std::string(kTerminalGraphicsOption) +
                                    "=")) {
      // The value may follow as the next argument or after an equals sign. The option name has 19
      // characters, so for --terminal-graphics=pixels the substring starts at 20 and yields
      // "pixels". Nothing after the sign gives an empty mode, which matches no name.
      const std::string_view mode =
          argument == kTerminalGraphicsOption
              ? value()
              : argument.substr(kTerminalGraphicsOption.size() + 1);
      if (!ParseTerminalGraphics(mode, options.terminalGraphics)) {
        return OptionError{"--terminal-graphics needs auto, pixels or symbols"};
      }
    } else if (argument == "--snapshots") {
      options.snapshotDirectory = value();
      if (options.snapshotDirectory.empty()) {
        return OptionError{"--snapshots needs a directory"};
      }
    } else {
      return OptionError{"unknown option '" + std::string(argument) + "'"};
    }
  }
  return options;
}

std::string UsageText() {
  return "Usage: kelvanor [OPTION]...\n"
         "Design an active high-pass op-amp filter of the first, second or "
         "third order.\n"
         "\n"
         "  --window         show the program in a window\n"
         "  --terminal       show the program in this terminal\n"
         "  --terminal-graphics=auto|pixels|symbols\n"
         "                   the schematic in the terminal as pixels (sixel,\n"
         "                   kitty) or as characters; auto asks the terminal\n"
         "  --scale N        window size: N times 640 x 480\n"
         "  --fullscreen     start the window full screen\n"
         "  --keys FILE      run without a screen, typing the keys in FILE\n"
         "  --snapshots DIR  with --keys: write pictures of each screen to "
         "DIR\n"
         "  --font FILE      draw the text with this 8 x 16 PSF font\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Without --window or --terminal the program uses the terminal it\n"
         "was started from, and opens a window when there is none.\n";
}

}  // namespace kelvanor
