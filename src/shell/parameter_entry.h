#pragma once

#include "console/text_console.h"
#include "shell/design_pass.h"
#include "values/value_files.h"

namespace kelvanor {

// Shows the parameter screen of the pass's order and asks for the cutoff
// frequency, then the resistor tolerance, into pass.request; a cutoff that
// CheckCutoff refuses is told and asked for again. Sets pass.abandoned when
// the user asks for the main menu instead.
void EnterParameters(TextConsole& console, DesignPass& pass,
                     const ValueFiles& files);

}  // namespace kelvanor
