#pragma once

namespace kelvanor {

// Puts the program's X error handler in front of Xlib's, before SDL's video
// starts: SDL's own handler passes errors on to the one it found, and puts
// that one back when it quits. Until IgnoreX11ErrorsWhileShuttingDown an
// error is handled as before (Xlib's default reports it and ends the
// program). A lost display (the X server ended) ends the program with
// kExitFatalError and the program's own line, "kelvanor: the connection to
// the display was lost", instead of Xlib's report.
void TakeX11ErrorsFirst();

// From now on an X protocol error ends nothing. SDL's video shutdown reads
// the errors of requests that raced with the window's destruction (a
// wake-up sent to the window as it went away), which would otherwise end a
// program that had quit in order with status 1.
void IgnoreX11ErrorsWhileShuttingDown();

}  // namespace kelvanor
