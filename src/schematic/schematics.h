#pragma once

#include "console/text_console.h"
#include "design/filter_design.h"

namespace kelvanor {

// Each switches the console to the graphics screen and draws the frame and
// the circuit of its order (see DrawSchematic).
void DrawFirstOrderSchematic(TextConsole& console);
void DrawSecondOrderSchematic(TextConsole& console);
void DrawThirdOrderSchematic(TextConsole& console);
// The same for the schematic of `order`.
void DrawSchematicOf(TextConsole& console, FilterOrder order);

}  // namespace kelvanor
