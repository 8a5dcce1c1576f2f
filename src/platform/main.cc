/*
 * Starts the program: the command line is parsed, help and version are answered at once, and
 * otherwise one front end is built and connected to the console before the main loop runs.
 * Failures on the way, from a bad key script to a window that does not open, leave through
 * EndProgram and are caught in Run. There the front end is destroyed first, then the message is
 * printed and the exit status returned to main.
 */
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "console/program_end.h"
#include "console/text_console.h"
#include "platform/data_directory.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/key_script.h"
#include "platform/headless/png_snapshot.h"
#include "platform/options.h"
#include "platform/stop_signal.h"
#include "platform/terminal/terminal_front_end.h"
#include "schematic/psf_font.h"
#include "shell/main_loop.h"
#include "values/value_files.h"

#ifdef KELVANOR_HAVE_WINDOW
#include "platform/window/window_front_end.h"
#endif

namespace kelvanor {
namespace {

std::unique_ptr<FrontEnd> MakeHeadlessFrontEnd(const Options& options,
                                               const Font8x16& font) {
  std::ifstream file(options.keyScriptPath, std::ios::binary);
  if (!file) {
    EndProgram(kExitUsage,
               "kelvanor: cannot read key script " + options.keyScriptPath);
  }
  std::stringstream contents;
  contents << file.rdbuf();
  auto keys = ParseKeyScript(contents.str());
  if (!keys) {
    // The code below relies on EndProgram not returning, since *keys is read without another
    // check.
    EndProgram(kExitUsage,
               "kelvanor: unknown key name in " + options.keyScriptPath);
  }
  auto frontEnd = std::make_unique<HeadlessFrontEnd>();
  frontEnd->Press(*keys);
  if (!options.snapshotDirectory.empty()) {
    auto recorder =
        std::make_shared<SnapshotRecorder>(options.snapshotDirectory, font);
    // The lambda holds a share of the recorder, which therefore lives as long as the callback,
    // beyond the end of this function.
    frontEnd->ObserveWaits(
        [recorder](const ScreenModel& screen) { recorder->Record(screen); });
  }
  return frontEnd;
}

#ifdef KELVANOR_HAVE_WINDOW
std::variant<std::unique_ptr<FrontEnd>, WindowError> OpenWindow(
    const Options& options, const Font8x16& font) {
  return OpenWindowFrontEnd({options.scale, options.fullscreen}, font);
}

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Options& options,
                                             const Font8x16& font) {
  auto opened = OpenWindow(options, font);
  if (auto* error = std::get_if<WindowError>(&opened)) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot open a window: " + error->message);
  }
  // The move is needed because std::get gives an lvalue here and a unique_ptr cannot be copied.
  return std::move(std::get<std::unique_ptr<FrontEnd>>(opened));
}

bool StartedFromTerminal() {
  // Both ends must be terminals: with either input or output redirected, the program does not
  // count as started from one.
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// The terminal when the program was started from one, as every terminal
// program does; a window otherwise (from a desktop menu), when a display can
// be reached.
std::unique_ptr<FrontEnd> MakeAutomaticFrontEnd(const Options& options,
                                                const Font8x16& font) {
  if (!StartedFromTerminal() && DisplayNamed()) {
    auto opened = OpenWindow(options, font);
    // A window that fails to open is no error here, unlike in MakeWindowFrontEnd; control falls
    // through to the terminal.
    if (auto* window = std::get_if<std::unique_ptr<FrontEnd>>(&opened)) {
      return std::move(*window);
    }
  }
  return MakeTerminalFrontEnd(options.terminalGraphics);
}
#else
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Options&, const Font8x16&) {
  EndProgram(kExitUsage, "kelvanor: this build has no window front end");
}

std::unique_ptr<FrontEnd> MakeAutomaticFrontEnd(const Options& options,
                                                const Font8x16&) {
  return MakeTerminalFrontEnd(options.terminalGraphics);
}
#endif

std::unique_ptr<FrontEnd> MakeFrontEnd(const Options& options,
                                       const Font8x16& font) {
  switch (options.frontEnd) {
    case FrontEndChoice::kHeadless:
      return MakeHeadlessFrontEnd(options, font);
    case FrontEndChoice::kWindow:
      return MakeWindowFrontEnd(options, font);
    case FrontEndChoice::kTerminal:
      return MakeTerminalFrontEnd(options.terminalGraphics);
    case FrontEndChoice::kAutomatic:
      break;
  }
  return MakeAutomaticFrontEnd(options, font);
}

int Run(const Options& options) {
  // Declared first, so the front end that draws with it is gone first.
  Font8x16 font;
  // Declared outside the try block so that the handlers can destroy it before they print. It is
  // still null when the failure came before MakeFrontEnd returned, and reset then does nothing.
  std::unique_ptr<FrontEnd> frontEnd;
  try {
    InstallStopSignalHandlers();
    // Checked after parsing because a later option can replace the front end: --keys FILE --window
    // --snapshots DIR is refused too.
    if (!options.snapshotDirectory.empty() &&
        options.frontEnd != FrontEndChoice::kHeadless) {
      EndProgram(kExitUsage, "kelvanor: --snapshots needs --keys");
    }
    // Read before any front end takes over the terminal, so a missing font
    // is reported on a plain screen.
    font = LoadConsoleFontOrEnd(options.fontPath.empty() ? kConsoleFontPath
                                                         : options.fontPath);
    frontEnd = MakeFrontEnd(options, font);
    // The console is given plain pointers to two locals of Run, so both must stay alive while
    // RunProgram runs.
    Console().Reset(frontEnd.get());
    Console().SetFont(&font);
    SetDataDirectory(ProgramDataDirectory());
    // No return follows the try block, so RunProgram has to leave by an exception, such as a
    // ProgramEnd with the exit status.
    RunProgram();
  } catch (const ProgramEnd& end) {
    frontEnd.reset();  // restores the terminal before anything is printed
    if (!end.message.empty()) std::cerr << end.message << '\n';
    return end.exitStatus;
  } catch (const std::exception& error) {
    frontEnd.reset();
    std::cerr << "kelvanor: internal error: " << error.what() << '\n';
    return kExitFatalError;
  }
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  using namespace kelvanor;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto parsed = ParseOptions(arguments);
  if (const auto* error = std::get_if<OptionError>(&parsed)) {
    std::cerr << "kelvanor: " << error->message << "\n\n" << UsageText();
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  // ParseOptions reads the whole line before this is looked at, so a bad option after --help is
  // still reported as an error. With both --help and --version, help wins.
  if (options.showHelp) {
    std::cout << UsageText();
    return 0;
  }
  if (options.showVersion) {
    std::cout << "kelvanor " KELVANOR_VERSION "\n";
    return 0;
  }
  return Run(options);
}
