#include "cli/part_list.h"

#include <cstdint>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "results/results_panels.h"

namespace kelvanor {

std::vector<PartLine> PartLines(const FilterDesign& design) {
  const std::vector<PanelValueRow> rows = PartRows(design);
  const std::array<float, 5> idealResistors = IdealResistors(design);
  const std::array<float, 5> chosenResistors = ChosenResistors(design);
  const int resistors = ResistorCount(design.request.order);
  std::vector<PartLine> parts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool resistor = static_cast<int>(i) < resistors;
    parts.push_back({rows[i].label,
                     resistor ? idealResistors[i] : design.idealC,
                     resistor ? chosenResistors[i] : design.chosenC,
                     resistor ? "ohm" : "F", Cp437ToUtf8(rows[i].valueText)});
  }
  return parts;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  for (char byte : text) {
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), utf8);
  }
  return utf8;
}

}  // namespace kelvanor
