// The layout of a cascade's schematic, for every order of both kinds: every
// part drawn once with its name and value, no two texts on one cell, all of
// it inside the picture, the rows wrapped.
#include "plot/cascade_schematic.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor {
namespace {

// The sections of an order as the synthesis orders them, each part named
// in signal order and given a value text of its own.
std::vector<SchematicSection> SectionsOfOrder(int order, bool highPass) {
  // The counters run on across sections, so no name repeats within a cascade.
  int resistor = 0;
  int capacitor = 0;
  const auto part = [](char letter, int& count) {
    ++count;
    const std::string name = letter + std::to_string(count);
    // The value is made from the name, "vR1" for "R1", so each text is unique and can be counted
    // in the layout.
    return SchematicPart{name, "v" + name};
  };
  std::vector<SchematicSection> sections;
  for (int remaining = order; remaining > 0;) {
    // True at most once, in the first pass of an odd order, as the remainder is even from then on.
    // Order 5 gives 5 -> 4 -> 2 -> 0: one first-order section, then two Sallen-Key ones.
    const bool first = remaining % 2 == 1;
    remaining -= first ? 1 : 2;
    SchematicSection section;
    section.kind = first ? (highPass ? SectionKind::kFirstOrderHighPass
                                     : SectionKind::kFirstOrderLowPass)
                         : (highPass ? SectionKind::kSallenKeyHighPass
                                     : SectionKind::kSallenKeyLowPass);
    const int parts = first ? 1 : 2;
    for (int k = 0; k < parts; ++k) section.resistors[k] = part('R', resistor);
    // Numbered after the section's other resistors: order 3 has R1 and feedback R2 in its first
    // section, then R3, R4 and feedback R5.
    section.feedback = part('R', resistor);
    for (int k = 0; k < parts; ++k) {
      section.capacitors[k] = part('C', capacitor);
    }
    section.opAmp = "IC" + std::to_string(sections.size() + 1);
    sections.push_back(section);
  }
  return sections;
}

TEST(CascadeSchematicTest, EveryOrderOfBothKindsIsLaidOutWhole) {
  for (bool highPass : {true, false}) {
    for (int order = 1; order <= 10; ++order) {
      SCOPED_TRACE((highPass ? "high-pass order " : "low-pass order ") +
                   std::to_string(order));
      const std::vector<SchematicSection> sections =
          SectionsOfOrder(order, highPass);
      const CascadeSchematic schematic = LayOutCascadeSchematic(sections);
      const int count = static_cast<int>(sections.size());
      // Rounds up. With four sections to a row, as the table in the next test implies, order 10
      // has 5 sections and (5 + 3) / 4 = 2 rows.
      const int rows = (count + kSectionsPerRow - 1) / kSectionsPerRow;

      std::map<std::string, int> shown;
      std::set<std::pair<int, int>> cells;
      std::set<int> textRows;
      for (const PlotText& text : schematic.texts) {
        ++shown[text.text];
        EXPECT_GE(text.row, 1);
        EXPECT_GE(text.column, 1);
        // Rows count from 1 and are 16 pixels high, so row r ends at y = 16 r, which may equal the
        // height.
        EXPECT_LE(text.row * 16, schematic.height) << text.text;
        EXPECT_LE((text.column - 1 + static_cast<int>(text.text.size())) * 8,
                  schematic.width)
            << text.text;
        for (std::size_t k = 0; k < text.text.size(); ++k) {
          // The insertion fails if an earlier text has taken the cell. Blanks inside a text claim
          // their cells too.
          EXPECT_TRUE(cells.insert({text.row, text.column + int(k)}).second)
              << text.text << " overlaps another text";
        }
        // Sections side by side have their headings on one text row, so the number of different
        // rows is the number of rows in the schematic.
        if (text.text.starts_with("Section")) textRows.insert(text.row);
      }
      for (const SchematicSection& section : sections) {
        std::vector<SchematicPart> parts = {section.feedback};
        for (const auto& p : section.resistors) parts.push_back(p);
        for (const auto& p : section.capacitors) parts.push_back(p);
        for (const SchematicPart& p : parts) {
          // A first-order section fills only the first resistor and capacitor slot; the second
          // stays unnamed.
          if (p.name.empty()) continue;
          // A text that was not drawn reads as 0 here, since the map adds missing entries with
          // that count.
          EXPECT_EQ(shown[p.name], 1) << p.name;
          EXPECT_EQ(shown[p.value], 1) << p.value;
        }
        EXPECT_EQ(shown[section.opAmp], 1) << section.opAmp;
      }
      EXPECT_EQ(shown["Vin"], 1);
      EXPECT_EQ(shown["Vout"], 1);
      EXPECT_EQ(static_cast<int>(textRows.size()), rows);
      for (const PlotLine& line : schematic.lines) {
        for (const PlotPoint& p : {line.from, line.to}) {
          // Line ends are pixels counted from 0, so unlike the text edges they must stay below the
          // width and height.
          EXPECT_TRUE(p.x >= 0 && p.x < schematic.width && p.y >= 0 &&
                      p.y < schematic.height)
              << p.x << "," << p.y;
        }
      }
    }
  }
}

TEST(CascadeSchematicTest, RowsWrapEvenlyAndThePictureFollowsThem) {
  // Sections -> sections on the widest row, rows.
  const std::vector<std::tuple<int, int, int>> cases = {
      {1, 1, 1}, {4, 4, 1}, {5, 3, 2}, {8, 4, 2}};
  int widthOfOne = 0;
  int heightOfOneRow = 0;
  for (const auto& [count, perRow, rows] : cases) {
    // An even order has no first-order section, so order 2 * count gives exactly `count` sections.
    const CascadeSchematic schematic =
        LayOutCascadeSchematic(SectionsOfOrder(2 * count, false));
    // The single section must stay first in the table: the later cases are measured against its
    // size.
    if (count == 1) {
      widthOfOne = schematic.width;
      heightOfOneRow = schematic.height;
    }
    const int cellWidth = 248;
    // Five sections need room for two more cells than one section does: widthOfOne + 2 * 248.
    EXPECT_EQ(schematic.width, widthOfOne + (perRow - 1) * cellWidth) << count;
    EXPECT_EQ(schematic.height % 16, 0);
    EXPECT_EQ(schematic.width % 8, 0);
    EXPECT_EQ(schematic.height > heightOfOneRow, rows > 1) << count;
  }
  // Without sections there is not even a Vin or Vout label.
  EXPECT_TRUE(LayOutCascadeSchematic({}).texts.empty());
}

}  // namespace
}  // namespace kelvanor
