#pragma once

#include <string>
#include <vector>

namespace kelvanor {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// Whether a terminal of `size` shows a screen of `needed` cells whole.
bool Fits(TerminalSize size, TerminalSize needed);

// The notice shown instead of a screen that does not fit, broken between
// words into lines no wider than the terminal.
std::vector<std::string> SizeNoticeLines(TerminalSize size,
                                         TerminalSize needed);

}  // namespace kelvanor
