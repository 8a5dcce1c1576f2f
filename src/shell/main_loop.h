#pragma once

namespace kelvanor {

// Runs design passes until the user quits; never returns.
[[noreturn]] void MainLoop();

// The whole program: the title screen, then the main loop.
[[noreturn]] void RunProgram();

}  // namespace kelvanor
