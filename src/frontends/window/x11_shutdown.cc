#include "frontends/window/x11_shutdown.h"

#include <X11/Xlib.h>

#include <atomic>

namespace kelvanor {
namespace {

// An X error handler is the process's own; so is what it hands on to.
XErrorHandler handlerBefore = nullptr;
std::atomic<bool> shuttingDown = false;

extern "C" int HandleX11Error(Display* display, XErrorEvent* error) {
  if (shuttingDown || handlerBefore == nullptr) return 0;
  return handlerBefore(display, error);
}

}  // namespace

void TakeX11ErrorsFirst() {
  if (handlerBefore != nullptr) return;
  handlerBefore = XSetErrorHandler(HandleX11Error);
}

void IgnoreX11ErrorsWhileShuttingDown() { shuttingDown = true; }

}  // namespace kelvanor
