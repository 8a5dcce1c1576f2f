#pragma once

namespace kelvanor {

// Draws the main menu on the text screen and leaves the reply in
// menuSelection.
void ShowMainMenu();

// Beeps, says that only 1 to 4 can be chosen and waits for Enter.
void ShowSelectionError();

}  // namespace kelvanor
