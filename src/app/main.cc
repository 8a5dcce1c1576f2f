#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "analysis/op_amp_table.h"
#include "app/front_end_plugins.h"
#include "app/options.h"
#include "cli/subcommands.h"
#include "console/console_font.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "platform/data_directory.h"
#include "platform/stop_signal.h"
#include "shell/main_loop.h"
#include "values/value_files.h"

#ifdef KELVANOR_HAVE_WINDOW
#include "frontends/window/display_named.h"
#endif

namespace kelvanor {
namespace {

// The front end opened, or the program ended with its fault.
std::unique_ptr<FrontEnd> OpenedOrEnd(OpenedFrontEnd opened) {
  if (auto* fault = std::get_if<FrontEndFault>(&opened)) {
    EndProgram(fault->exitStatus, fault->message);
  }
  return std::move(std::get<std::unique_ptr<FrontEnd>>(opened));
}

OpenedFrontEnd OpenTerminal(const Options& options, const Font8x16& font) {
  return OpenTerminalPlugin({options.terminalGraphics}, font);
}

OpenedFrontEnd OpenHeadless(const Options& options, const Font8x16& font) {
  return OpenHeadlessFrontEnd({options.keyScriptPath, options.snapshotDirectory,
                               options.transcriptPath},
                              font);
}

#ifdef KELVANOR_HAVE_WINDOW
OpenedFrontEnd OpenWindow(const Options& options, const Font8x16& font) {
  return OpenWindowPlugin({options.scale, options.fullscreen}, font);
}

bool StartedFromTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// The terminal when the program was started from one, as every terminal
// program does; a window otherwise (from a desktop menu), when a display can
// be reached.
OpenedFrontEnd OpenAutomatic(const Options& options, const Font8x16& font) {
  if (!StartedFromTerminal() && DisplayNamed()) {
    OpenedFrontEnd window = OpenWindow(options, font);
    if (std::holds_alternative<std::unique_ptr<FrontEnd>>(window)) {
      return window;
    }
  }
  return OpenTerminal(options, font);
}
#else
OpenedFrontEnd OpenWindow(const Options&, const Font8x16&) {
  return FrontEndFault{"kelvanor: this build has no window front end",
                       kExitUsage};
}

OpenedFrontEnd OpenAutomatic(const Options& options, const Font8x16& font) {
  return OpenTerminal(options, font);
}
#endif

OpenedFrontEnd OpenFrontEnd(const Options& options, const Font8x16& font) {
  switch (options.frontEnd) {
    case FrontEndChoice::kHeadless:
      return OpenHeadless(options, font);
    case FrontEndChoice::kWindow:
      return OpenWindow(options, font);
    case FrontEndChoice::kTerminal:
      return OpenTerminal(options, font);
    case FrontEndChoice::kAutomatic:
      break;
  }
  return OpenAutomatic(options, font);
}

int Run(const Options& options) {
  // Declared first, so the front end that draws with it is gone first.
  Font8x16 font;
  std::unique_ptr<FrontEnd> frontEnd;
  try {
    InstallStopSignalHandlers();
    // Read before any front end takes over the terminal, so a missing font
    // is reported on a plain screen.
    font = LoadConsoleFontOrEnd(options.fontPath.empty() ? kConsoleFontPath
                                                         : options.fontPath);
    frontEnd = OpenedOrEnd(OpenFrontEnd(options, font));
    TextConsole console;
    console.Reset(frontEnd.get());
    console.SetFont(&font);
    const ValueFiles files = ValueFiles::Load(ProgramDataDirectory());
    const LoadedOpAmpTable opAmps =
        LoadOpAmpTable(ProgramDataDirectory() / std::string(kOpAmpTableFile));
    RunProgram(console, files, opAmps);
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

// The help or the version on standard output; a write that fails (a full
// disk) is a failure.
int PrintText(const std::string& text) {
  errno = 0;
  if (!(std::cout << text).flush()) {
    std::cerr << "kelvanor: cannot write standard output: "
              << std::generic_category().message(errno != 0 ? errno : EIO)
              << '\n';
    return kExitFatalError;
  }
  return kExitQuit;
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  using namespace kelvanor;
  if (argc > 1 && IsSubcommand(argv[1])) {
    return RunSubcommand({argv + 1, argv + argc}, ProgramDataDirectory());
  }
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto parsed = ParseOptions(arguments);
  if (const auto* fault = std::get_if<OptionFault>(&parsed)) {
    std::cerr << OptionFaultText(*fault);
    return kExitUsage;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.showHelp) return PrintText(UsageText());
  if (options.showVersion) return PrintText(VersionText(KELVANOR_VERSION));
  return Run(options);
}
