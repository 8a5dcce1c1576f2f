#pragma once

#include <memory>

#include "console/front_end.h"
#include "frontends/terminal/pixel_graphics.h"
#include "frontends/terminal/terminal_graphics.h"

namespace kelvanor {

// The ncurses front end; the terminal is restored when it is destroyed.
// The graphics screen shows as pixels where the terminal can show them and
// `graphics` allows it, as symbols otherwise; text screens are text.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(
    TerminalGraphics graphics = TerminalGraphics::kAuto);

}  // namespace kelvanor

// The terminal plugin's entry (terminal.so): MakeTerminalFrontEnd's front
// end, owned by the caller. It fails as MakeTerminalFrontEnd does, by
// throwing ProgramEnd.
extern "C" kelvanor::FrontEnd* KelvanorOpenTerminal(
    kelvanor::TerminalGraphics graphics);
