#pragma once

#include <memory>
#include <variant>

#include "console/front_end.h"
#include "frontends/terminal/terminal_graphics.h"
#include "frontends/window/window_front_end.h"
#include "graphics/font.h"

namespace kelvanor {

// The terminal and the window front ends, opened from their plugins
// (ProgramPluginDirectory), which bring ncurses and chafa, or SDL2: the
// program loads them only here, when it opens such a front end. Each plugin
// is opened once and stays open until the program ends.

// The terminal front end as MakeTerminalFrontEnd makes it. Ends the program
// (ProgramEnd) as that does, and with status 1 and a line that names the
// plugin's fault when the plugin or a library it needs cannot be loaded.
std::unique_ptr<FrontEnd> OpenTerminalPlugin(TerminalGraphics graphics);

// The window front end as OpenWindowFrontEnd opens it, or why not: its
// fault, or the plugin's when the plugin or a library it needs cannot be
// loaded.
std::variant<std::unique_ptr<FrontEnd>, WindowFault> OpenWindowPlugin(
    const WindowOptions& options, const Font8x16& font);

}  // namespace kelvanor
