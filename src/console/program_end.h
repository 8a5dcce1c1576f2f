#pragma once

#include <string>

namespace kelvanor {

// Exit statuses of the program: the screens' and the subcommands' alike.
inline constexpr int kExitQuit = 0;     // the screens: the user quit
inline constexpr int kExitSuccess = 0;  // a subcommand did its work
// The screens' fatal error report, a subcommand that failed at run time.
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
