#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/front_end_plugins.h"
#include "app/options.h"
#include "cli/subcommands.h"
#include "console/console_font.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/key_script_file.h"
#include "frontends/headless/png_snapshot.h"
#include "frontends/headless/transcript.h"
#include "platform/data_directory.h"
#include "platform/stop_signal.h"
#include "shell/main_loop.h"
#include "values/value_files.h"

#ifdef KELVANOR_HAVE_WINDOW
#include "frontends/window/display_named.h"
#endif

namespace kelvanor {
namespace {

std::unique_ptr<FrontEnd> MakeHeadlessFrontEnd(const Options& options,
                                               const Font8x16& font) {
  auto text = ReadKeyScriptFile(options.keyScriptPath);
  if (auto* error = std::get_if<KeyScriptFileFault>(&text)) {
    EndProgram(error->exitStatus, error->message);
  }
  auto keys = KeyScript::Of(std::move(std::get<std::string>(text)));
  if (!keys) {
    EndProgram(kExitUsage,
               "kelvanor: unknown key name in " + options.keyScriptPath);
  }
  auto frontEnd = std::make_unique<HeadlessFrontEnd>();
  frontEnd->Press(std::move(*keys));
  std::shared_ptr<SnapshotRecorder> pictures;
  if (!options.snapshotDirectory.empty()) {
    pictures =
        std::make_shared<SnapshotRecorder>(options.snapshotDirectory, font);
  }
  std::shared_ptr<TranscriptRecorder> transcript;
  if (!options.transcriptPath.empty()) {
    transcript = std::make_shared<TranscriptRecorder>(options.transcriptPath);
  }
  if (pictures || transcript) {
    // The observer belongs to the front end, so the pointer outlives it.
    const HeadlessFrontEnd* typist = frontEnd.get();
    frontEnd->ObserveWaits([=](const ScreenModel& screen) {
      if (pictures) pictures->Record(screen);
      if (transcript) {
        transcript->Record(screen, typist->keysSinceLastWait(),
                           typist->beeps());
      }
    });
  }
  return frontEnd;
}

#ifdef KELVANOR_HAVE_WINDOW
std::variant<std::unique_ptr<FrontEnd>, WindowFault> OpenWindow(
    const Options& options, const Font8x16& font) {
  return OpenWindowPlugin({options.scale, options.fullscreen}, font);
}

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Options& options,
                                             const Font8x16& font) {
  auto opened = OpenWindow(options, font);
  if (auto* error = std::get_if<WindowFault>(&opened)) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot open a window: " + error->message);
  }
  return std::move(std::get<std::unique_ptr<FrontEnd>>(opened));
}

bool StartedFromTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

// The terminal when the program was started from one, as every terminal
// program does; a window otherwise (from a desktop menu), when a display can
// be reached.
std::unique_ptr<FrontEnd> MakeAutomaticFrontEnd(const Options& options,
                                                const Font8x16& font) {
  if (!StartedFromTerminal() && DisplayNamed()) {
    auto opened = OpenWindow(options, font);
    if (auto* window = std::get_if<std::unique_ptr<FrontEnd>>(&opened)) {
      return std::move(*window);
    }
  }
  return OpenTerminalPlugin(options.terminalGraphics);
}
#else
std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Options&, const Font8x16&) {
  EndProgram(kExitUsage, "kelvanor: this build has no window front end");
}

std::unique_ptr<FrontEnd> MakeAutomaticFrontEnd(const Options& options,
                                                const Font8x16&) {
  return OpenTerminalPlugin(options.terminalGraphics);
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
      return OpenTerminalPlugin(options.terminalGraphics);
    case FrontEndChoice::kAutomatic:
      break;
  }
  return MakeAutomaticFrontEnd(options, font);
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
    frontEnd = MakeFrontEnd(options, font);
    TextConsole console;
    console.Reset(frontEnd.get());
    console.SetFont(&font);
    const ValueFiles files = ValueFiles::Load(ProgramDataDirectory());
    RunProgram(console, files);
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
