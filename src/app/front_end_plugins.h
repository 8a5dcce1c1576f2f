#pragma once

#include "console/front_end.h"
#include "frontends/terminal/terminal_front_end.h"
#include "frontends/window/window_front_end.h"
#include "graphics/font.h"

namespace kelvanor {

// The terminal and the window front ends, opened from their plugins
// (ProgramPluginDirectory), which bring ncurses and chafa, or SDL2: the
// program loads them only here, when it opens such a front end. Each plugin
// is opened once and stays open until the program ends.

// The terminal front end as OpenTerminalFrontEnd opens it, or its fault,
// or the plugin's when the plugin or a library it needs cannot be loaded.
OpenedFrontEnd OpenTerminalPlugin(const TerminalOptions& options,
                                  const Font8x16& font);

// The same for the window front end and OpenWindowFrontEnd.
OpenedFrontEnd OpenWindowPlugin(const WindowOptions& options,
                                const Font8x16& font);

}  // namespace kelvanor
