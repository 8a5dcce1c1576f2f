#pragma once

#include <vector>

#include "analysis/section_parts.h"
#include "graphics/font.h"
#include "graphics/picture.h"
#include "plot/cascade_schematic.h"

namespace kelvanor {

// The sections of `parts` as their schematic labels them: every part named
// as PartNames numbers it, with its value as sold, in code page 437.
std::vector<SchematicSection> SchematicSectionsOf(const CascadeParts& parts);

// The schematic painted on a black picture of its size: its lines with the
// painter, then its texts' glyphs in `font`, each cell whole.
Picture CascadeSchematicPicture(const CascadeSchematic& schematic,
                                const Font8x16& font);

}  // namespace kelvanor
