#include "app/front_end_plugins.h"

#include <dlfcn.h>

#include <string>
#include <string_view>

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

// The front end that the plugin `file`'s entry `name` opens, of the shape
// every front end's factory has.
template <typename Options>
OpenedFrontEnd OpenFromPlugin(const char* file, const char* name,
                              std::string_view what, const Options& options,
                              const Font8x16& font) {
  using Entry = FrontEnd*(const Options&, const Font8x16&, FrontEndFault&);
  auto open = PluginFunction<Entry>(file, name);
  if (const auto* error = std::get_if<std::string>(&open)) {
    return FrontEndFault{"kelvanor: cannot open " + std::string(what) + ": " +
                         *error};
  }
  FrontEndFault fault;
  std::unique_ptr<FrontEnd> frontEnd(std::get<0>(open)(options, font, fault));
  if (!frontEnd) return fault;
  return frontEnd;
}

}  // namespace

OpenedFrontEnd OpenTerminalPlugin(const TerminalOptions& options,
                                  const Font8x16& font) {
  return OpenFromPlugin("terminal.so", "KelvanorOpenTerminal", "the terminal",
                        options, font);
}

OpenedFrontEnd OpenWindowPlugin(const WindowOptions& options,
                                const Font8x16& font) {
  return OpenFromPlugin("window.so", "KelvanorOpenWindow", "a window", options,
                        font);
}

}  // namespace kelvanor
