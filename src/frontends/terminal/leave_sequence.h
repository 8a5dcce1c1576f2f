#pragma once

#include <string>

namespace kelvanor {

// The bytes that leave the program's screen on the terminal that ncurses has
// set up: the normal screen back (rmcup), the keypad in its local mode
// (rmkx), the cursor shown (cnorm) and the attributes off (sgr0), each where
// the terminal has it, its padding resolved.
std::string LeaveSequence();

}  // namespace kelvanor
