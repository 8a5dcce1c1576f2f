#include "app/front_end_plugins.h"

#include <dlfcn.h>

#include <string>
#include <utility>

#include "console/program_end.h"
#include "frontends/terminal/terminal_front_end.h"
#include "platform/data_directory.h"

namespace kelvanor {
namespace {

// The function `name` of the plugin `file`, or the loader's reason why it
// is not there. The plugin is never closed: the front end it makes, and the
// exit handlers its libraries install, run from its code until the end.
template <typename Function>
std::variant<Function*, std::string> PluginFunction(const char* file,
                                                    const char* name) {
  const std::string path = (ProgramPluginDirectory() / file).string();
  void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) return std::string(dlerror());
  void* function = dlsym(plugin, name);
  if (function == nullptr) return std::string(dlerror());
  return reinterpret_cast<Function*>(function);
}

}  // namespace

std::unique_ptr<FrontEnd> OpenTerminalPlugin(TerminalGraphics graphics) {
  auto open = PluginFunction<decltype(KelvanorOpenTerminal)>(
      "terminal.so", "KelvanorOpenTerminal");
  if (const auto* error = std::get_if<std::string>(&open)) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot open the terminal: " + *error);
  }
  return std::unique_ptr<FrontEnd>(std::get<0>(open)(graphics));
}

std::variant<std::unique_ptr<FrontEnd>, WindowFault> OpenWindowPlugin(
    const WindowOptions& options, const Font8x16& font) {
  auto open = PluginFunction<decltype(KelvanorOpenWindow)>(
      "window.so", "KelvanorOpenWindow");
  if (auto* error = std::get_if<std::string>(&open)) {
    return WindowFault{std::move(*error)};
  }
  std::string error;
  std::unique_ptr<FrontEnd> window(std::get<0>(open)(options, font, error));
  if (!window) return WindowFault{std::move(error)};
  return window;
}

}  // namespace kelvanor
