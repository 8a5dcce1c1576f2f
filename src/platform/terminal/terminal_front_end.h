#pragma once

#include <memory>

#include "console/front_end.h"

namespace kelvanor {

// The ncurses front end; the terminal is restored when it is destroyed.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd();

}  // namespace kelvanor
