#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "analysis/section_parts.h"
#include "plot/response_plot.h"

namespace kelvanor {

// One part as a cascade's schematic labels it: its name ("R1") and its value
// as sold ("10.2 kΩ"), both texts of code page 437.
struct SchematicPart {
  std::string name;
  std::string value;
};

// One section to draw: its kind and its parts in the SectionParts order;
// parts the kind does not have are empty.
struct SchematicSection {
  SectionKind kind = SectionKind::kFirstOrderHighPass;
  std::array<SchematicPart, 2> resistors;
  std::array<SchematicPart, 2> capacitors;
  SchematicPart feedback;
  std::string opAmp;  // "IC1"
};

// A cascade's schematic as data, in pixels of a picture `width` x `height`
// (both whole text cells of 8 x 16) and its text cells (rows and columns
// from 1): white wires and symbols, then texts drawn whole in their cells,
// glyph in its colour on black, as the response plot's texts are. The PNG
// and the SVG both draw from it.
struct CascadeSchematic {
  int width = 0;
  int height = 0;
  std::vector<PlotLine> lines;
  std::vector<PlotText> texts;  // code page 437
};

// Lays the sections out side by side in signal order, at most
// kSectionsPerRow to a row, wrapped onto as few rows as that allows, with
// the rows filled evenly; the wire runs on from each row's end to the next
// row's start, from Vin to Vout. Each section is drawn as its circuit: its
// series parts, the part to ground, the Sallen-Key feedback part, the
// follower with its feedback resistor, each labelled with its name and its
// value. No sections lay out an empty picture.
inline constexpr int kSectionsPerRow = 4;
CascadeSchematic LayOutCascadeSchematic(
    std::span<const SchematicSection> sections);

}  // namespace kelvanor
