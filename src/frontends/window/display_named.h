#pragma once

#include <string>

namespace kelvanor {

// What the environment says of the displays, without SDL: the program asks
// before it opens the window's plugin.

// True when `variable` is set and not empty.
bool VariableSet(const char* variable);

// SDL's drivers for the displays that the environment names, as SDL's
// video driver hint takes them: "x11", "wayland", both or none. A window on
// a desktop, never the whole console through KMS/DRM.
std::string DesktopVideoDrivers();

// True when the environment names an X11 or a Wayland display.
bool DisplayNamed();

}  // namespace kelvanor
