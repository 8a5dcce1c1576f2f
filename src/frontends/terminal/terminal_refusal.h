#pragma once

#include <optional>
#include <string>

namespace kelvanor {

// What decides whether the program can be shown on the terminal, found
// before the terminal is touched.
struct TerminalFacts {
  bool outputIsTerminal = false;
  bool typeNamed = false;     // TERM is set and not empty
  std::string typeName;       // TERM
  bool typeKnown = false;     // the terminal database describes it
  bool placesCursor = false;  // it can move the cursor anywhere (cup)
};

// Nothing when the program can be shown on that terminal; otherwise the one
// line for standard error that says why not and what to use instead.
std::optional<std::string> TerminalRefusal(const TerminalFacts& facts);

// The facts for standard output and TERM. Reads the terminal database and
// writes nothing to the terminal.
TerminalFacts FactsOfThisTerminal();

}  // namespace kelvanor
