// A cascade's schematic painted: its sections' texts as sold, and the
// picture as its layout says, wires in white and every text cell its glyphs.
#include "cli/cascade_picture.h"

#include <gtest/gtest.h>

#include <variant>

#include "console/console_font.h"
#include "graphics/palette.h"
#include "graphics/psf_font.h"

namespace kelvanor {
namespace {

// The values make the value texts cross their prefixes: 10200 needs a decimal and k, 1.5e6 needs
// M, 100e-12 stays in pF. A first-order section fills just the first of its two resistor and
// capacitor slots; the 0 marks the other as unused.
CascadeParts ThreeSections() {
  return {
      {SectionKind::kFirstOrderLowPass, {10200, 0}, {4.7e-6, 0}, 10000},
      {SectionKind::kSallenKeyLowPass, {1000, 2200}, {1e-9, 100e-12}, 3300},
      {SectionKind::kSallenKeyHighPass, {47000, 1.5e6}, {22e-9, 22e-9}, 1.5e6}};
}

TEST(CascadePictureTest, SectionsCarryTheirNamesAndValuesAsSold) {
  const std::vector<SchematicSection> sections =
      SchematicSectionsOf(ThreeSections());
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].resistors[0].name, "R1");
  EXPECT_EQ(sections[0].resistors[0].value, "10.2 k\xEA");  // Ω
  // The literal is split because a hex escape takes in as many hex digits as follow: written
  // together, the F would become part of the escape.
  EXPECT_EQ(sections[0].capacitors[0].value,
            "4.7 \xE6"
            "F");  // µ
  EXPECT_TRUE(sections[0].resistors[1].name.empty());
  EXPECT_EQ(sections[0].feedback.name, "R2");
  // Numbering runs on across sections: the first takes R1 and, for its feedback, R2, so the second
  // starts at R3.
  EXPECT_EQ(sections[1].resistors[1].name, "R4");
  EXPECT_EQ(sections[1].capacitors[1].value, "100 pF");
  EXPECT_EQ(sections[2].feedback.value, "1.5 M\xEA");
  EXPECT_EQ(sections[2].opAmp, "IC3");
}

TEST(CascadePictureTest, ThePictureIsTheLayoutPainted) {
  auto loaded = LoadPsfFont(kConsoleFontPath);
  // Stops here when the font did not load, since std::get would throw on the other alternative.
  ASSERT_TRUE(std::holds_alternative<Font8x16>(loaded));
  const Font8x16& font = std::get<Font8x16>(loaded);
  const CascadeSchematic schematic =
      LayOutCascadeSchematic(SchematicSectionsOf(ThreeSections()));
  const Picture picture = CascadeSchematicPicture(schematic, font);
  // The loops below index pixels by the layout's positions, so the sizes must agree first.
  ASSERT_EQ(picture.width, schematic.width);
  ASSERT_EQ(picture.height, schematic.height);

  // Marks the pixels that belong to text cells, in the same row-major order as the picture, so
  // that the wire checks can leave them out.
  std::vector<bool> inText(picture.pixels.size(), false);
  for (const PlotText& text : schematic.texts) {
    // Rows and columns count from 1: the second character of a text at column 3 starts (3 - 1 + 1)
    // = 3 glyph widths from the left.
    const int top = (text.row - 1) * kGlyphHeight;
    for (std::size_t k = 0; k < text.text.size(); ++k) {
      const int left = (text.column - 1 + static_cast<int>(k)) * kGlyphWidth;
      // The cast keeps bytes such as 0xEA from becoming negative indexes where char is signed.
      const auto& glyph = font.glyphs[static_cast<std::uint8_t>(text.text[k])];
      for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
          // The highest bit is the leftmost pixel: x = 3 tests 0x10.
          const bool ink = glyph[y] & (0x80 >> x);
          ASSERT_EQ(picture.At(left + x, top + y),
                    ink ? text.colour : std::uint8_t{kBlack})
              << text.text;
          inText[static_cast<std::size_t>(top + y) * picture.width + left + x] =
              true;
        }
      }
    }
  }
  int wirePixels = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (inText[static_cast<std::size_t>(y) * picture.width + x]) continue;
      const std::uint8_t colour = picture.At(x, y);
      ASSERT_TRUE(colour == kBlack || colour == kWhite) << x << "," << y;
      wirePixels += colour == kWhite;
    }
  }
  for (const PlotLine& line : schematic.lines) {
    for (const PlotPoint& end : {line.from, line.to}) {
      // A line may end under a text cell, where the glyph check above has already settled the
      // colour.
      if (inText[static_cast<std::size_t>(end.y) * picture.width + end.x]) {
        continue;
      }
      EXPECT_EQ(picture.At(end.x, end.y), kWhite) << end.x << "," << end.y;
    }
  }
  // A layout without lines would pass the checks above, so a least amount of white is required.
  EXPECT_GT(wirePixels, 1000);
}

}  // namespace
}  // namespace kelvanor
