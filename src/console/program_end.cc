/*
 * Ends the program by throwing a ProgramEnd that takes over the message.
 */
#include "console/program_end.h"

#include <utility>

namespace kelvanor {

void EndProgram(int exitStatus, std::string message) {
  throw ProgramEnd{exitStatus, std::move(message)};
}

}  // namespace kelvanor
