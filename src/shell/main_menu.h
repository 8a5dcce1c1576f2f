#pragma once

#include <string>

#include "console/text_console.h"

namespace kelvanor {

// Switches to the text screen, draws the main menu and returns the reply
// typed at "Selection is" (any text the console's reply rules accept).
std::string ShowMainMenu(TextConsole& console);

// Beeps, says that only 1 to 4 can be chosen and waits for Enter.
void ShowSelectionError(TextConsole& console);

}  // namespace kelvanor
