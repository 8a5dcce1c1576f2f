#include "frontends/terminal/terminal_front_end.h"

extern "C" kelvanor::FrontEnd* KelvanorOpenTerminal(
    kelvanor::TerminalGraphics graphics) {
  return kelvanor::MakeTerminalFrontEnd(graphics).release();
}
