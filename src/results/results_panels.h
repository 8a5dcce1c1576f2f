#pragma once

#include "shell/design_record.h"

namespace kelvanor {

// Prints the chosen values of the pass into the schematic screen's panel and
// waits for Enter.
void ShowResults(FilterOrder order);

}  // namespace kelvanor
