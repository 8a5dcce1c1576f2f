#pragma once

#include <memory>

#include "console/front_end.h"
#include "frontends/terminal/pixel_graphics.h"
#include "frontends/terminal/terminal_graphics.h"
#include "graphics/font.h"

namespace kelvanor {

struct TerminalOptions {
  TerminalGraphics graphics = TerminalGraphics::kAuto;
};

// The ncurses front end; the terminal is restored when it is destroyed.
// The graphics screen shows as pixels where the terminal can show them and
// `options.graphics` allows it, as symbols otherwise; text screens are
// text, so `font` is not needed. Fails on a terminal that cannot show the
// program (TerminalRefusal); ends the program (ProgramEnd) when ncurses
// cannot start on it.
OpenedFrontEnd OpenTerminalFrontEnd(const TerminalOptions& options,
                                    const Font8x16& font);

}  // namespace kelvanor

// The terminal plugin's entry (terminal.so): OpenTerminalFrontEnd's front
// end, owned by the caller, or null with the fault in `fault`.
extern "C" kelvanor::FrontEnd* KelvanorOpenTerminal(
    const kelvanor::TerminalOptions& options, const kelvanor::Font8x16& font,
    kelvanor::FrontEndFault& fault);
