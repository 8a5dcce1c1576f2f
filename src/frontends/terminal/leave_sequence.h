#pragma once

#include <string>
#include <string_view>

namespace kelvanor {

// The input modes the program asks for: bracketed paste, so that a paste
// types text and line ends only, and xterm's meta-sends-escape, so that
// Alt with a key comes as Esc and the key rather than as a character of the
// upper half. The terminal is asked to save both first (XTSAVE).
inline constexpr std::string_view kInputModesOn =
    "\x1b[?1036;2004s\x1b[?1036h\x1b[?2004h";

// Both modes off, as terminals start, then what was saved restored
// (XTRESTORE) where the terminal keeps it.
inline constexpr std::string_view kInputModesOff =
    "\x1b[?2004l\x1b[?1036l\x1b[?1036;2004r";

// The bytes that leave the program's screen on the terminal that ncurses has
// set up: the input modes put back (kInputModesOff), the normal screen back
// (rmcup), the keypad in its local mode (rmkx), the cursor shown (cnorm) and
// the attributes off (sgr0), each where the terminal has it, its padding
// resolved.
std::string LeaveSequence();

}  // namespace kelvanor
