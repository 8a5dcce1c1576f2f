#pragma once

namespace kelvanor {

// Each switches to the graphics screen and draws the frame and the circuit
// of its order.
void DrawFirstOrderSchematic();
void DrawSecondOrderSchematic();
void DrawThirdOrderSchematic();

}  // namespace kelvanor
