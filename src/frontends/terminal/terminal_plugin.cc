/*
 * Opens the terminal front end behind an entry point with C linkage and turns the variant it gets
 * into a pointer or a filled-in fault.
 */
#include <utility>

#include "frontends/terminal/terminal_front_end.h"

extern "C" kelvanor::FrontEnd* KelvanorOpenTerminal(
    const kelvanor::TerminalOptions& options, const kelvanor::Font8x16& font,
    kelvanor::FrontEndFault& fault) {
  auto opened = kelvanor::OpenTerminalFrontEnd(options, font);
  if (auto* failure = std::get_if<kelvanor::FrontEndFault>(&opened)) {
    fault = std::move(*failure);
    return nullptr;
  }
  // Ownership passes to the caller as a raw pointer; `fault` is left untouched on success.
  return std::get<std::unique_ptr<kelvanor::FrontEnd>>(opened).release();
}
