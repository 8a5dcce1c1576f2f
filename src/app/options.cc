#include "app/options.h"

#include <charconv>
#include <string>
#include <utility>

namespace kelvanor {
namespace {

constexpr std::string_view kTerminalGraphicsOption = "--terminal-graphics";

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
  return error == std::errc() && ptr == text.data() + text.size() &&
         scale >= 1 && scale <= 16;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The wording of GNU getopt, which users of command-line programs know.
OptionError NeedsArgument(std::string_view option) {
  return {"option " + Quoted(option) + " requires an argument"};
}

OptionError NotAnOption(std::string_view argument) {
  if (argument.starts_with("--")) {
    return {"unrecognized option " + Quoted(argument)};
  }
  if (argument.starts_with("-") && argument.size() > 1) {
    return {"invalid option -- " + Quoted(argument.substr(1, 1))};
  }
  return {"extra operand " + Quoted(argument)};
}

}  // namespace

std::variant<Options, OptionError> ParseOptions(
    const std::vector<std::string_view>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    auto value = [&]() -> std::string_view {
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
      const std::string_view scale = value();
      if (scale.empty()) return NeedsArgument(argument);
      if (!ParseScale(scale, options.scale)) {
        return OptionError{"invalid argument " + Quoted(scale) +
                           " for '--scale': a whole number from 1 to 16"};
      }
    } else if (argument == "--keys") {
      options.frontEnd = FrontEndChoice::kHeadless;
      options.keyScriptPath = value();
      if (options.keyScriptPath.empty()) return NeedsArgument(argument);
    } else if (argument == "--font") {
      options.fontPath = value();
      if (options.fontPath.empty()) return NeedsArgument(argument);
    } else if (argument == kTerminalGraphicsOption ||
               argument.starts_with(std::string(kTerminalGraphicsOption) +
                                    "=")) {
      const std::string_view mode =
          argument == kTerminalGraphicsOption
              ? value()
              : argument.substr(kTerminalGraphicsOption.size() + 1);
      if (mode.empty()) return NeedsArgument(kTerminalGraphicsOption);
      if (!ParseTerminalGraphics(mode, options.terminalGraphics)) {
        return OptionError{"invalid argument " + Quoted(mode) +
                           " for '--terminal-graphics': auto, pixels or "
                           "symbols"};
      }
    } else if (argument == "--snapshots") {
      options.snapshotDirectory = value();
      if (options.snapshotDirectory.empty()) return NeedsArgument(argument);
    } else if (argument == "--transcript") {
      options.transcriptPath = value();
      if (options.transcriptPath.empty()) return NeedsArgument(argument);
    } else {
      return NotAnOption(argument);
    }
  }
  if (!options.snapshotDirectory.empty() &&
      options.frontEnd != FrontEndChoice::kHeadless) {
    return OptionError{"--snapshots needs --keys"};
  }
  if (!options.transcriptPath.empty() &&
      options.frontEnd != FrontEndChoice::kHeadless) {
    return OptionError{"--transcript needs --keys"};
  }
  return options;
}

std::string OptionErrorText(const OptionError& error) {
  return "kelvanor: " + error.message +
         "\nTry 'kelvanor --help' for more information.\n";
}

std::string UsageText() {
  return "Usage: kelvanor [OPTION]...\n"
         "  or:  kelvanor design --order N --cutoff FREQ [OPTION]...\n"
         "  or:  kelvanor batch [OPTION]... [FILE]\n"
         "Design an active high-pass op-amp filter of the first, second or "
         "third order:\non the screens, or from the command line as text, "
         "JSON or CSV with exports\n(see 'kelvanor design --help' and "
         "'kelvanor batch --help').\n"
         "\n"
         "Screen:\n"
         "  --window         show the program in a window; fail when none "
         "opens\n"
         "  --terminal       show the program in this terminal: at least "
         "80 x 25, and\n"
         "                   80 x 30 while a schematic is shown\n"
         "  --scale N        window size: N times 640 x 480, N from 1 to 16 "
         "(default:\n"
         "                   the largest that fits the desktop)\n"
         "  --terminal-graphics=auto|pixels|symbols\n"
         "                   the schematic in the terminal as pixels (sixel, "
         "kitty) or\n"
         "                   as characters; auto asks the terminal\n"
         "  --fullscreen     start the window full screen\n"
         "  --font FILE      draw the text with this 8 x 16 PSF font, plain "
         "or gzip\n"
         "                   (default: /usr/share/consolefonts/"
         "FullGreek-VGA16.psf.gz\n"
         "                   from the package console-setup-linux)\n"
         "Without a screen:\n"
         "  --keys FILE      type the keys in FILE: each character as it "
         "stands, a line\n"
         "                   break as Enter, {Enter} {Esc} {Backspace} "
         "{Delete} {Left}\n"
         "                   {Right} {Home} {End} {F2} as those keys, {{ as "
         "a brace\n"
         "  --snapshots DIR  with --keys: write a PNG picture of each screen "
         "to DIR\n"
         "  --transcript FILE\n"
         "                   with --keys: write the text, colours and cursor "
         "of each\n"
         "                   screen, and the keys typed before it, to FILE\n"
         "Information:\n"
         "  -h, --help       show this help and exit\n"
         "  --version        show the version and the licence and exit\n"
         "\n"
         "Without --window or --terminal the program uses the terminal it "
         "was started\n"
         "from, and opens a window when there is none.\n"
         "\n"
         "Keys (every reply ends with Enter):\n"
         "  title screen     Enter goes on to the main menu\n"
         "  main menu        1, 2 or 3 designs a filter of that order; 4 "
         "quits\n"
         "  selection error  Enter returns to the main menu\n"
         "  cutoff           the frequency in hertz; M returns to the main "
         "menu; after\n"
         "                   a refused value Enter asks again\n"
         "  tolerance        1, 5 or 10 (%); empty or anything else: 1; M "
         "returns to the\n"
         "                   main menu\n"
         "  schematic        Enter returns to the main menu; F2 shows the "
         "response\n"
         "                   (magnitude, -3 dB points, spread, op-amp "
         "limit), any key\n"
         "                   comes back with the reply as typed\n"
         "  typing a reply   Backspace, Delete, Left, Right, Home, End edit "
         "it; Esc\n"
         "                   clears it\n"
         "  in the window    Alt+Enter toggles full screen; closing the "
         "window quits\n"
         "\n"
         "Exit status:\n"
         "  0       selection 4 at the main menu, or the window was closed\n"
         "  1       a fatal error report (a data file failed), a console font "
         "that\n"
         "          cannot be read, --window where no window opens, a "
         "terminal that\n"
         "          cannot be used, a --snapshots picture or directory that "
         "cannot be\n"
         "          written\n"
         "  2       a bad option or option value, a --keys script that "
         "cannot be read\n"
         "          or names an unknown key\n"
         "  3       the keyboard input ended: standard input closed, the "
         "terminal gone,\n"
         "          the end of a --keys script\n"
         "  128+N   signal N ended the program: 129 SIGHUP, 130 SIGINT "
         "(Ctrl-C),\n"
         "          131 SIGQUIT (Ctrl-\\), 143 SIGTERM\n";
}

std::string VersionText(std::string_view version) {
  return "kelvanor " + std::string(version) +
         "\n"
         "Copyright (C) 2026 Kelvanor Maintainers\n"
         "License MIT: free to use, copy, change and redistribute; there is "
         "NO WARRANTY.\n";
}

}  // namespace kelvanor
