/*
 * Gathers what standard output, TERM and the terminal database say, and turns the first fact that
 * rules out a full-screen program into a message. FactsOfThisTerminal stops at the first failure
 * and leaves the later facts false, so TerminalRefusal has to test them in the same order to name
 * the real cause. The judgement reads nothing but the struct, so it can be tried on facts made up
 * by hand.
 */
#include "frontends/terminal/terminal_refusal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace kelvanor {
namespace {

// Terminal types whose description Debian 12 ships in a package of the
// terminal's own, not in ncurses-term.
struct DescriptionPackage {
  std::string_view typeName;
  std::string_view package;
};
constexpr std::array<DescriptionPackage, 3> kOwnDescriptionPackages = {{
    {"xterm-kitty", "kitty-terminfo"},
    {"foot", "foot-terminfo"},
    {"foot-direct", "foot-terminfo"},
}};

// Only an exact name matches: "foot-direct" gives foot-terminfo, while any name outside the table
// falls back to ncurses-term.
std::string_view DescriptionPackageOf(std::string_view typeName) {
  for (const DescriptionPackage& own : kOwnDescriptionPackages) {
    if (own.typeName == typeName) return own.package;
  }
  return "ncurses-term";
}

}  // namespace

std::optional<std::string> TerminalRefusal(const TerminalFacts& facts) {
  if (!facts.outputIsTerminal) {
    return "kelvanor: standard output is not a terminal; run kelvanor in a "
           "terminal, or use --window, or --keys FILE to run without a "
           "screen";
  }
  if (!facts.typeNamed) {
    return "kelvanor: TERM is not set; set it to the terminal's type (for "
           "example TERM=xterm-256color), or use --window";
  }
  const std::string type = "'" + facts.typeName + "'";
  if (!facts.typeKnown) {
    return "kelvanor: the terminal type " + type +
           " is not in the terminal database; set TERM to the terminal's "
           "type, install its description (Debian package " +
           std::string(DescriptionPackageOf(facts.typeName)) +
           "), or use --window";
  }
  if (!facts.placesCursor) {
    return "kelvanor: the terminal type " + type +
           " cannot move the cursor, which a full-screen program needs; use "
           "a terminal emulator such as xterm, or --window";
  }
  return std::nullopt;
}

TerminalFacts FactsOfThisTerminal() {
  TerminalFacts facts;
  facts.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  const char* type = std::getenv("TERM");
  facts.typeNamed = type != nullptr && *type != '\0';
  if (!facts.outputIsTerminal || !facts.typeNamed) return facts;
  facts.typeName = type;
  int status = 0;
  // The description is read into a terminal of its own and dropped again,
  // before ncurses sets up the one it will use.
  if (setupterm(type, STDOUT_FILENO, &status) != OK) return facts;
  facts.typeKnown = true;
  const char* cursorAddress = tigetstr("cup");
  // tigetstr returns null for a capability the terminal lacks and -1 for a name that is no string
  // capability, so both are ruled out before the pointer is read.
  facts.placesCursor = cursorAddress != nullptr &&
                       cursorAddress != reinterpret_cast<char*>(-1) &&
                       *cursorAddress != '\0';
  // Must come after the last look at cursorAddress, which points into the description freed here.
  del_curterm(cur_term);
  return facts;
}

}  // namespace kelvanor
