#include "frontends/terminal/leave_sequence.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include <array>

namespace kelvanor {
namespace {

// tputs writes through a plain function, so the bytes gather here.
std::string* gathered = nullptr;

int Gather(int byte) {
  gathered->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

std::string LeaveSequence() {
  constexpr std::array kCapabilities = {"sgr0", "cnorm", "rmkx", "rmcup"};
  std::string sequence(kInputModesOff);
  gathered = &sequence;
  for (const char* name : kCapabilities) {
    const char* value = tigetstr(name);
    // Absent (null) or not a string capability ((char*)-1).
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    tputs(value, 1, Gather);
  }
  gathered = nullptr;
  return sequence;
}

}  // namespace kelvanor
