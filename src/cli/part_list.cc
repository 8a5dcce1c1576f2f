/*
 * Lists a design's parts as rows of name, ideal value, chosen value and unit, and turns a chosen
 * value into text as the panels show it or as parts are sold. Both list builders put the resistors
 * before the capacitors and set the unit, and the text functions tell the two kinds apart by that
 * unit alone. Panel text is made in code page 437 and converted to UTF-8 last.
 */
#include "cli/part_list.h"

#include <cstdint>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "fit/sold_value_text.h"
#include "results/value_display.h"

namespace kelvanor {

namespace {

// A row holds only a view of its unit, so units are literals, which last as long as the program.
constexpr std::string_view kOhms = "ohm";

bool IsResistor(const PartLine& part) { return part.unit == kOhms; }

}  // namespace

std::string_view SectionKindKey(SectionKind kind) {
  switch (kind) {
    case SectionKind::kFirstOrderHighPass:
      return "first_order_highpass";
    case SectionKind::kSallenKeyHighPass:
      return "sallen_key_highpass";
    case SectionKind::kFirstOrderLowPass:
      return "first_order_lowpass";
    case SectionKind::kSallenKeyLowPass:
      break;
  }
  return "sallen_key_lowpass";
}

std::string ShownText(const PartLine& part) {
  // The panels show single-precision values.
  return Cp437ToUtf8(ValueRowText(ScaleForDisplay(
      IsResistor(part) ? ValueKind::kResistance : ValueKind::kCapacitance,
      static_cast<float>(part.chosenValue))));
}

const std::string& ShownTextMemo::Of(const PartLine& part) {
  // A bound, for values that do not repeat (a NaN never matches itself).
  constexpr std::size_t kMostTexts = 1 << 16;
  // The key is the bare number, so each kind needs its own map: 1.0 in ohms and 1.0 in farads read
  // differently.
  auto& texts = IsResistor(part) ? resistors_ : capacitors_;
  // Clearing comes before the insertion, so the entry returned below is not dropped with the rest.
  if (texts.size() >= kMostTexts) texts.clear();
  const auto [at, added] = texts.try_emplace(part.chosenValue);
  if (added) at->second = ShownText(part);
  return at->second;
}

std::string SoldText(const PartLine& part) {
  return SoldValueText(part.chosenValue, IsResistor(part) ? "Ω" : "F");
}

std::vector<PartLine> PartLines(const DesignReport& report) {
  const CircuitParts& ideal = report.parts.ideal;
  const CircuitParts& chosen = report.parts.chosen;
  const int resistors = ResistorCount(chosen.order);
  const int capacitors = CapacitorCount(chosen.order);
  std::vector<PartLine> parts;
  parts.reserve(static_cast<std::size_t>(resistors + capacitors));
  for (int k = 0; k < resistors + capacitors; ++k) {
    const bool resistor = k < resistors;
    // With 3 resistors, k = 3 gives kFirstCapacitorIndex and k = 4 the index after it.
    const int index = resistor ? k : kFirstCapacitorIndex + (k - resistors);
    parts.push_back({PartName(index), PartValue(ideal, index),
                     PartValue(chosen, index), resistor ? kOhms : "F"});
  }
  return parts;
}

std::vector<PartLine> CascadePartLines(const CascadeParts& ideal,
                                       const CascadeParts& chosen) {
  const std::vector<SectionPartNames> names = PartNames(chosen);
  std::vector<PartLine> resistors;
  std::vector<PartLine> capacitors;
  const auto add = [](std::vector<PartLine>& lines, const std::string& name,
                      double idealValue, double value, bool resistor) {
    lines.push_back({name, idealValue, value, resistor ? kOhms : "F"});
  };
  // `ideal` is read at the same indexes without a check, so it must have a section for each one of
  // `chosen`.
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const SectionParts& section = chosen[i];
    for (int k = 0; k < ShapingResistorCount(section.kind); ++k) {
      add(resistors, names[i].resistors[k], ideal[i].resistorsOhms[k],
          section.resistorsOhms[k], true);
    }
    add(resistors, names[i].feedback, ideal[i].feedbackOhms,
        section.feedbackOhms, true);
    for (int k = 0; k < ShapingCapacitorCount(section.kind); ++k) {
      add(capacitors, names[i].capacitors[k], ideal[i].capacitorsFarads[k],
          section.capacitorsFarads[k], false);
    }
  }
  resistors.insert(resistors.end(), capacitors.begin(), capacitors.end());
  return resistors;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  for (char byte : text) {
    // Where char is signed, byte 0xEA is -22; the cast makes it 234 before it is widened.
    AppendUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), utf8);
  }
  return utf8;
}

}  // namespace kelvanor
