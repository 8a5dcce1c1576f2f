#pragma once

#include "graphics/picture.h"

namespace kelvanor {

// Fills, with `fillColour`, every pixel of `picture` reachable from (x, y)
// through horizontal and vertical neighbours without crossing
// `borderColour`; nothing when (x, y) is off the picture or on the border.
void FillFrom(Picture& picture, int x, int y, int fillColour, int borderColour);

}  // namespace kelvanor
