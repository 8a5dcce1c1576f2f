/*
 * Turns the variant that OpenWindowFrontEnd returns into a plain result for an unmangled entry
 * point: a released pointer, or null and a fault.
 */
#include <utility>

#include "frontends/window/window_front_end.h"

extern "C" kelvanor::FrontEnd* KelvanorOpenWindow(
    const kelvanor::WindowOptions& options, const kelvanor::Font8x16& font,
    kelvanor::FrontEndFault& fault) {
  auto opened = kelvanor::OpenWindowFrontEnd(options, font);
  if (auto* failure = std::get_if<kelvanor::FrontEndFault>(&opened)) {
    fault = std::move(*failure);
    return nullptr;
  }
  return std::get<std::unique_ptr<kelvanor::FrontEnd>>(opened).release();
}
