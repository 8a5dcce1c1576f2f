#pragma once

#include <string>

#include "console/screen_model.h"

namespace kelvanor {

// Readable dumps of the text screen for tests and tools.

// The characters of `length` cells of a row from `column`, in UTF-8.
std::string TextOf(const ScreenModel& screen, int row, int column, int length);

// The colours of the same cells in a compact form: runs of equal colours as
// "foreground/background*count", separated by blanks, e.g. "15/1*80".
std::string ColoursOf(const ScreenModel& screen, int row, int column,
                      int length);

// Characters written on the graphics screen's text grid; cells without text
// show as blanks.
std::string GraphicsTextOf(const ScreenModel& screen, int row, int column,
                           int length);

// The colours of the same cells of the graphics text grid, in runs as
// ColoursOf gives them: "colour*count", "-*count" for cells without text.
std::string GraphicsColoursOf(const ScreenModel& screen, int row, int column,
                              int length);

}  // namespace kelvanor
