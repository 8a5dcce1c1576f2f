/*
 * Turns the program's arguments into one Options value or the first fault found, and composes the
 * texts for faults, help and version. ParseOptions lets CLI11 split the line, gathers the option
 * values as plain strings, and rejects leftovers and missing values. It then picks the front end
 * and hands the strings to ReadValues, which converts them and tests the rules between options.
 * That order matters, because ReadValues relies on the front end already being set and takes an
 * empty string to mean an option that was not given.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "cli/option_parser.h"
#include "cli/output_files.h"
#include "graphics/picture.h"
#include "notation/request_fields.h"

namespace kelvanor {
namespace {

// The options that take a value, each read as typed and refused in the
// words of GNU getopt, which users of command-line programs know.
struct ValueOptions {
  // Empty means not given: ParseOptions turns away an option that is present with an empty text
  // before these fields are read, so the readers need no separate flag for presence.
  std::string scale;
  std::string keys;
  std::string font;
  std::string terminalGraphics;
  std::string snapshots;
  std::string transcript;
};

// The transcript is emptied before the key script and the font are read,
// so one of them under its name would be lost.
std::optional<OptionFault> TranscriptOverAnInput(const ValueOptions& values) {
  // Without a transcript nothing gets emptied, so the inputs need no comparison.
  if (values.transcript.empty()) return std::nullopt;
  const std::pair<const char*, const std::string*> kInputs[] = {
      {"--keys", &values.keys}, {"--font", &values.font}};
  // Each input is compared with the transcript on its own, not all three together, so that the
  // message can name the option it collides with.
  for (const auto& [option, path] : kInputs) {
    if (path->empty()) continue;
    if (RepeatedOutputFile({*path, values.transcript})) {
      return OptionFault{"--transcript names the same file as " +
                         std::string(option) + ", " +
                         EchoedText(values.transcript) +
                         "; give the transcript a file of its own"};
    }
  }
  return std::nullopt;
}

// Matches the whole word and its case, so "Pixels" or "pix" gives false. On false `graphics` keeps
// the value it had.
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

// Reads a whole decimal number and tests its range. from_chars skips no blanks and takes no plus
// sign, so " 2" and "+2" fail at once. "2x" yields 2 but stops at the x, which the comparison of
// `ptr` with the end catches. A number too large for an int comes back as an error. `scale` may
// already be overwritten when the result is false, as with "0", so a caller must drop it then.
bool ParseScale(std::string_view text, int& scale) {
  const auto [ptr, error] =
      std::from_chars(text.data(), text.data() + text.size(), scale);
  return error == std::errc() && ptr == text.data() + text.size() &&
         scale >= 1 && scale <= kLargestScale;
}

// What the user gave, cut and escaped for a one-line message (EchoedText).
std::string Quoted(std::string_view text) {
  return "'" + EchoedText(text) + "'";
}

OptionFault NeedsArgument(std::string_view option) {
  return {"option " + Quoted(option) + " requires an argument"};
}

// The longer prefix has to be tested first, since "--colour" starts with "-" as well and would
// otherwise be reported as the option '-'. After a single dash only the first character is named:
// "-xyz" gives 'x'. A lone "-" counts as an operand.
OptionFault NotAnOption(std::string_view argument) {
  if (argument.starts_with("--")) {
    return {"unrecognized option " + Quoted(argument)};
  }
  if (argument.starts_with("-") && argument.size() > 1) {
    return {"invalid option -- " + Quoted(argument.substr(1, 1))};
  }
  return {"extra operand " + Quoted(argument)};
}

// The front end the options choose: the last of --window, --terminal and
// --keys given.
FrontEndChoice FrontEndOf(const CLI::App& app) {
  // parse_order lists the options as they stood on the line, so each match overwrites the one
  // before: "--window --keys f" ends headless, "--keys f --window" ends in a window. With none of
  // the three the choice stays automatic.
  FrontEndChoice choice = FrontEndChoice::kAutomatic;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    if (name == "--window") choice = FrontEndChoice::kWindow;
    if (name == "--terminal") choice = FrontEndChoice::kTerminal;
    if (name == "--keys") choice = FrontEndChoice::kHeadless;
  }
  return choice;
}

// Needs `options.frontEnd` set by the caller. It stops at the first fault and may leave `options`
// half filled by then; ParseOptions returns the fault alone in that case.
std::optional<OptionFault> ReadValues(const ValueOptions& values,
                                      Options& options) {
  // An absent --scale skips the parser, which leaves the default 0 in place. A typed 0 is refused,
  // so that default cannot be asked for by number.
  if (!values.scale.empty() && !ParseScale(values.scale, options.scale)) {
    return OptionFault{"invalid argument " + Quoted(values.scale) +
                       " for '--scale': a whole number from 1 to " +
                       std::to_string(kLargestScale)};
  }
  if (!values.terminalGraphics.empty() &&
      !ParseTerminalGraphics(values.terminalGraphics,
                             options.terminalGraphics)) {
    return OptionFault{"invalid argument " + Quoted(values.terminalGraphics) +
                       " for '--terminal-graphics': auto, pixels or symbols"};
  }
  // Paths go on as typed, and one that was not given stays empty; for the font, main takes the
  // empty path as its cue to load the default.
  options.keyScriptPath = values.keys;
  options.fontPath = values.font;
  options.snapshotDirectory = values.snapshots;
  options.transcriptPath = values.transcript;
  // What counts is the front end finally chosen, so a --window after --keys makes the two options
  // below a fault.
  const bool headless = options.frontEnd == FrontEndChoice::kHeadless;
  if (!values.snapshots.empty() && !headless) {
    return OptionFault{"--snapshots needs --keys"};
  }
  if (!values.transcript.empty() && !headless) {
    return OptionFault{"--transcript needs --keys"};
  }
  return TranscriptOverAnInput(values);
}

}  // namespace

// A fault anywhere on the line wins over --help and --version, because main looks at those two
// flags only once an Options comes back.
std::variant<Options, OptionFault> ParseOptions(
    const std::vector<std::string_view>& arguments) {
  Options options;
  ValueOptions values;
  CLI::App app;
  // Unknown arguments are left for us to name, and so is the help.
  app.allow_extras();
  // Called without a name, this removes the help flag CLI11 adds by itself. The "-h,--help" below
  // can then be an ordinary flag that sets a bool, where the built-in one would end the parse with
  // an exception.
  app.set_help_flag();
  app.add_flag("-h,--help", options.showHelp);
  app.add_flag("--version", options.showVersion);
  app.add_flag("--window");
  app.add_flag("--terminal");
  app.add_flag("--fullscreen", options.fullscreen);
  // This table drives the registration with CLI11, the list of names given to ForCli11 and the
  // search for missing values. A new option with a value needs its row here and its field in
  // ValueOptions.
  const std::pair<const char*, std::string*> kValued[] = {
      {"--scale", &values.scale},
      {"--keys", &values.keys},
      {"--font", &values.font},
      {"--terminal-graphics", &values.terminalGraphics},
      {"--snapshots", &values.snapshots},
      {"--transcript", &values.transcript},
  };
  std::vector<std::string> valued;
  for (const auto& [name, text] : kValued) {
    // A value is optional to CLI11, so that a missing one is ours to word.
    app.add_option(name, *text)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    valued.emplace_back(name);
  }
  // "--" ends the options; the screens take no operand after it.
  const auto separator = std::find(arguments.begin(), arguments.end(), "--");
  // A "--" at the very end is accepted. With "-- a b" the fault names 'a', and it is reported
  // before any fault to the left of the separator, as nothing has been parsed yet.
  if (separator != arguments.end() && separator + 1 != arguments.end()) {
    return OptionFault{"extra operand " + Quoted(*(separator + 1))};
  }
  // CLI11 takes the arguments of a vector from its back, so they have to be handed over last one
  // first. The separator and what follows it are left out.
  std::vector<std::string> reversed =
      ForCli11({arguments.begin(), separator}, valued);
  try {
    // The flags and the strings in `values` are filled during this call, through the references
    // registered above.
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // Its words may hold the argument as typed.
    return OptionFault{EchoedText(error.what())};
  }
  // The loop never reaches a second pass; it serves to name the first leftover, if there is one.
  for (const std::string& extra : app.remaining()) return NotAnOption(extra);
  // A value option given without its value, the first in the line.
  for (const CLI::Option* option : app.parse_order()) {
    // parse_order holds only options that were given, so an empty text here is a missing value and
    // not an unused option.
    for (const auto& [name, text] : kValued) {
      if (option->get_name() == name && text->empty()) {
        return NeedsArgument(name);
      }
    }
  }
  // Has to precede ReadValues, which checks --snapshots and --transcript against this choice.
  options.frontEnd = FrontEndOf(app);
  if (auto fault = ReadValues(values, options)) return *fault;
  return options;
}

// The text ends with its own line break, so main prints it as it is.
std::string OptionFaultText(const OptionFault& fault) {
  return "kelvanor: " + fault.message +
         "\nTry 'kelvanor --help' for more information.\n";
}

// The scale limit is the same constant ParseScale tests, so the help follows when it changes. The
// rest is written out by hand and has to be changed along with the options, keys and exit statuses
// it describes. Neighbouring literals are joined by the compiler, so a line of output ends only at
// a \n, wherever the source breaks.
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
         "  --scale N        window size: N times 640 x 480, N from 1 to " +
         std::to_string(kLargestScale) +
         " (default:\n"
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
         "                   {Right} {Home} {End} {F2} {F3} as those keys, {{ "
         "as a brace\n"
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
         "  cutoff           the frequency in hertz, as FREQ of kelvanor "
         "design "
         "(1k,\n"
         "                   4.7 kHz, 2.2M, 500m) or a plain number; M returns "
         "to the\n"
         "                   main menu; after a refused value Enter asks "
         "again\n"
         "  tolerance        1, 5 or 10 (%); empty or anything else: 1; M "
         "returns to the\n"
         "                   main menu\n"
         "  schematic        Enter returns to the main menu; F2 shows the "
         "response\n"
         "                   (magnitude, -3 dB points, spread, op-amp "
         "limit), any key\n"
         "                   comes back with the reply as typed; F3 shows the "
         "best-fit\n"
         "                   parts (as kelvanor design --fit best), F3 again "
         "the classic\n"
         "                   ones; F2 shows the response of the parts on "
         "display\n"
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
         "          cannot be used, a --snapshots picture or directory or a\n"
         "          --transcript that cannot be written or passes its bound\n"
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

// The caller supplies the version; main passes KELVANOR_VERSION. The view is copied into a string
// first because the concatenation needs one.
std::string VersionText(std::string_view version) {
  return "kelvanor " + std::string(version) +
         "\n"
         "Copyright (C) 2026 Kelvanor Maintainers\n"
         "License MIT: free to use, copy, change and redistribute; there is "
         "NO WARRANTY.\n";
}

}  // namespace kelvanor
