/*
 * Defines three functions without parameters whose bodies do nothing.
 */
#include "schematic/schematics.h"

namespace kelvanor {

void DrawFirstOrderSchematic() {}
void DrawSecondOrderSchematic() {}
void DrawThirdOrderSchematic() {}

}  // namespace kelvanor
