#pragma once

#include "console/screen_model.h"

namespace kelvanor {

// Fills, with `fillColour`, every pixel of `screen`'s framebuffer reachable
// from (x, y) through horizontal and vertical neighbours without crossing
// `borderColour`; nothing when (x, y) is off the screen or on the border.
void FillFrom(ScreenModel& screen, int x, int y, int fillColour,
              int borderColour);

}  // namespace kelvanor
