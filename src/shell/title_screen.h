#pragma once

namespace kelvanor {

// Draws the title screen and waits for Enter.
void ShowTitleScreen();

}  // namespace kelvanor
