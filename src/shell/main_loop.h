#pragma once

#include "analysis/op_amp_table.h"
#include "console/text_console.h"
#include "values/value_files.h"

namespace kelvanor {

// Runs design passes on `console` with the standard values of `files`, the
// response screens naming the op-amp of `opAmps` (or that it cannot be
// read), until the user quits; never returns (the program ends through
// EndProgram).
[[noreturn]] void MainLoop(TextConsole& console, const ValueFiles& files,
                           const LoadedOpAmpTable& opAmps);

// The whole program: the title screen, then the main loop.
[[noreturn]] void RunProgram(TextConsole& console, const ValueFiles& files,
                             const LoadedOpAmpTable& opAmps);

}  // namespace kelvanor
