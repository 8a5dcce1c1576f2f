/*
 * Prepares a cascade's parts for its schematic and paints a laid-out schematic into a picture.
 * SchematicSectionsOf joins each section's values with their names, and CascadeSchematicPicture
 * draws the lines and texts of a finished CascadeSchematic. Labels are converted to code page 437
 * in the first step because the second draws one glyph for each byte.
 */
#include "cli/cascade_picture.h"

#include <string_view>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "fit/sold_value_text.h"
#include "graphics/glyph.h"
#include "graphics/painter.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

// A text as sold ("4.7 µF") in code page 437, which has both Ω and µ.
std::string Cp437Of(std::string_view utf8) {
  std::string text;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    // A step of length 0 would loop for ever, so it consumes all that is left.
    const std::size_t length = step.length ? step.length : utf8.size();
    // A character that code page 437 lacks becomes '?'; bytes that do not decode to a character
    // are dropped.
    if (step.status == Utf8Status::kCharacter) {
      text += static_cast<char>(UnicodeToCp437(step.character).value_or('?'));
    }
    utf8.remove_prefix(length);
  }
  return text;
}

SchematicPart PartOf(const std::string& name, double value, bool resistor) {
  // An empty name gives an empty part, so no value is shown for it.
  if (name.empty()) return {};
  return {name, Cp437Of(SoldValueText(value, resistor ? "Ω" : "F"))};
}

}  // namespace

std::vector<SchematicSection> SchematicSectionsOf(const CascadeParts& parts) {
  // Read by the same index as `parts`, so it needs one entry for each section, in the same order.
  const std::vector<SectionPartNames> names = PartNames(parts);
  std::vector<SchematicSection> sections;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SectionParts& section = parts[i];
    SchematicSection drawn;
    drawn.kind = section.kind;
    drawn.opAmp = names[i].opAmp;
    for (std::size_t k = 0; k < 2; ++k) {
      drawn.resistors[k] =
          PartOf(names[i].resistors[k], section.resistorsOhms[k], true);
      drawn.capacitors[k] =
          PartOf(names[i].capacitors[k], section.capacitorsFarads[k], false);
    }
    drawn.feedback = PartOf(names[i].feedback, section.feedbackOhms, true);
    sections.push_back(std::move(drawn));
  }
  return sections;
}

Picture CascadeSchematicPicture(const CascadeSchematic& schematic,
                                const Font8x16& font) {
  Picture picture(schematic.width, schematic.height, kBlack);
  Painter painter(picture);
  for (const PlotLine& line : schematic.lines) {
    painter.SetColour(line.colour);
    painter.DrawLine(line.from.x, line.from.y, line.to.x, line.to.y);
  }
  // Drawn after the lines, so a text stays on top where the two meet.
  for (const PlotText& text : schematic.texts) {
    // Rows and columns count from 1: row 1, column 1 starts at pixel (0, 0).
    const int top = (text.row - 1) * kGlyphHeight;
    int left = (text.column - 1) * kGlyphWidth;
    for (char byte : text.text) {
      // The cast matters where char is signed: µ is 0xE6 in code page 437 and would otherwise be
      // negative.
      DrawGlyph(picture, left, top, font, static_cast<std::uint8_t>(byte),
                text.colour, kBlack);
      left += kGlyphWidth;
    }
  }
  return picture;
}

}  // namespace kelvanor
