/*
 * Checks the choice between taking a terminal and refusing it. TerminalRefusal gets the facts
 * gathered about the terminal and returns nothing when it is usable, or else a single line with
 * the reason and an alternative. The facts are plain values, so no real terminal is needed.
 */
#include "frontends/terminal/terminal_refusal.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

// The case to compare with: each row of the refusal table has at least one of these flags turned
// off.
constexpr TerminalFacts kUsable{true, true, "xterm", true, true};

TEST(TerminalRefusalTest, AUsableTerminalIsTaken) {
  EXPECT_EQ(TerminalRefusal(kUsable), std::nullopt);
}

// Each fact that fails on its own, and the first failing fact where several
// do: the line names the reason and what to use instead.
TEST(TerminalRefusalTest, SaysWhyATerminalCannotBeUsed) {
  // Order matters where several facts fail: the second row has no terminal, no TERM and no
  // description, yet must name standard output. The hint follows the type, and foot-direct gets
  // the same package as foot.
  const struct {
    TerminalFacts facts;
    std::string reason;
    std::string instead;
  } cases[] = {
      {{false, true, "xterm", true, true},
       "standard output is not a terminal",
       "--keys FILE"},
      {{false, false, "", false, false},
       "standard output is not a terminal",
       "--window"},
      {{true, false, "", false, false}, "TERM is not set", "--window"},
      {{true, true, "vt999", false, false},
       "the terminal type 'vt999' is not in the terminal database",
       "ncurses-term"},
      // Debian 12 ships these descriptions with the terminals' own
      // packages.
      {{true, true, "xterm-kitty", false, false},
       "the terminal type 'xterm-kitty' is not in the terminal database",
       "(Debian package kitty-terminfo)"},
      {{true, true, "foot", false, false},
       "the terminal type 'foot' is not in the terminal database",
       "(Debian package foot-terminfo)"},
      {{true, true, "foot-direct", false, false},
       "the terminal type 'foot-direct' is not in the terminal database",
       "(Debian package foot-terminfo)"},
      {{true, true, "dumb", true, false},
       "the terminal type 'dumb' cannot move the cursor",
       "xterm, or --window"},
  };
  for (const auto& refused : cases) {
    const auto line = TerminalRefusal(refused.facts);
    ASSERT_TRUE(line.has_value()) << refused.reason;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(line->rfind("kelvanor: " + refused.reason, 0), 0u) << *line;
    EXPECT_NE(line->find(refused.instead), std::string::npos) << *line;
    // The message holds no line break, not even at its end.
    EXPECT_EQ(line->find('\n'), std::string::npos) << *line;
  }
}

}  // namespace
}  // namespace kelvanor
