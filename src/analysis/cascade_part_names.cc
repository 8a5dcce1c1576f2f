/*
 * Numbers a cascade's parts in signal order, with one resistor count and one capacitor count
 * running on through all the sections.
 */
#include "analysis/cascade_part_names.h"

namespace kelvanor {

std::vector<SectionNames> CascadePartNames(const CascadeParts& cascade) {
  std::vector<SectionNames> names;
  int resistors = 0, capacitors = 0;
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const SectionParts& parts = cascade[i];
    SectionNames section;
    for (int k = 0; k < ShapingResistorCount(parts.kind); ++k) {
      section.resistors.push_back("R" + std::to_string(++resistors));
    }
    // Without feedback no number is used up: two sections of two shaping resistors, only the
    // second with feedback, give R1, R2, then R3, R4, R5.
    if (parts.feedbackOhms > 0) {
      section.feedback = "R" + std::to_string(++resistors);
    }
    for (int k = 0; k < ShapingCapacitorCount(parts.kind); ++k) {
      section.capacitors.push_back("C" + std::to_string(++capacitors));
    }
    section.opAmp = "IC" + std::to_string(i + 1);
    names.push_back(std::move(section));
  }
  return names;
}

}  // namespace kelvanor
