#pragma once

#include <string>

namespace kelvanor {

// Exit statuses of the program.
inline constexpr int kExitQuit = 0;
inline constexpr int kExitFatalError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitEndOfInput = 3;
inline constexpr int kExitSignalBase = 128;

// Thrown to end the program, so that the stack unwinds and every front end
// restores the terminal or closes its window on the way out.
struct ProgramEnd {
  int exitStatus = kExitQuit;
  // One line for stderr; empty when the program ends quietly.
  std::string message;
};

[[noreturn]] void EndProgram(int exitStatus, std::string message = {});

}  // namespace kelvanor
