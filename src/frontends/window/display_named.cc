/*
 * Reads DISPLAY and WAYLAND_DISPLAY and builds the driver list from them, x11 first; the yes-or-no
 * answer is simply whether that list is empty.
 */
#include "frontends/window/display_named.h"

#include <cstdlib>

namespace kelvanor {

bool VariableSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

std::string DesktopVideoDrivers() {
  std::string drivers = VariableSet("DISPLAY") ? "x11" : "";
  if (VariableSet("WAYLAND_DISPLAY")) {
    drivers += drivers.empty() ? "wayland" : ",wayland";
  }
  return drivers;
}

bool DisplayNamed() { return !DesktopVideoDrivers().empty(); }

}  // namespace kelvanor
