#pragma once

#include "console/font.h"

namespace kelvanor {

// The 8 x 16 font that the console and the window draw every character
// with, the same in the program and in the tests that compare pictures.
const Font8x16& ProgramFont();

}  // namespace kelvanor
