#pragma once

#include "values/value_files.h"

namespace kelvanor {

// Runs design passes with the standard values of `files` until the user
// quits; never returns (the program ends through EndProgram).
[[noreturn]] void MainLoop(const ValueFiles& files);

// The whole program: the title screen, then the main loop.
[[noreturn]] void RunProgram(const ValueFiles& files);

}  // namespace kelvanor
