#pragma once

#include "console/text_console.h"
#include "values/value_files.h"

namespace kelvanor {

// Runs design passes on `console` with the standard values of `files`
// until the user quits; never returns (the program ends through EndProgram).
[[noreturn]] void MainLoop(TextConsole& console, const ValueFiles& files);

// The whole program: the title screen, then the main loop.
[[noreturn]] void RunProgram(TextConsole& console, const ValueFiles& files);

}  // namespace kelvanor
