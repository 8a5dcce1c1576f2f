#include "frontends/window/x11_shutdown.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <string_view>

#include "console/program_end.h"

namespace kelvanor {
namespace {

// An X error handler is the process's own; so is what it hands on to.
XErrorHandler handlerBefore = nullptr;
std::atomic<bool> shuttingDown = false;

extern "C" int HandleX11Error(Display* display, XErrorEvent* error) {
  if (shuttingDown || handlerBefore == nullptr) return 0;
  return handlerBefore(display, error);
}

// The display is gone (its server ended, the connection broke): Xlib must
// not get control back, so the program says so in its own words and ends.
extern "C" int HandleLostDisplay(Display*) {
  constexpr std::string_view kLost =
      "kelvanor: the connection to the display was lost\n";
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, kLost.data(), kLost.size());
  _exit(kExitFatalError);
}

}  // namespace

void TakeX11ErrorsFirst() {
  if (handlerBefore != nullptr) return;
  handlerBefore = XSetErrorHandler(HandleX11Error);
  XSetIOErrorHandler(HandleLostDisplay);
}

void IgnoreX11ErrorsWhileShuttingDown() { shuttingDown = true; }

}  // namespace kelvanor
