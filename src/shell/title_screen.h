#pragma once

#include "console/text_console.h"

namespace kelvanor {

// Draws the title screen and waits for Enter.
void ShowTitleScreen(TextConsole& console);

}  // namespace kelvanor
