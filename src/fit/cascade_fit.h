#pragma once

#include <string>
#include <variant>
#include <vector>

#include "analysis/section_parts.h"
#include "fit/section_choice.h"
#include "values/design_fault.h"
#include "values/standard_value_file.h"

namespace kelvanor {

// A cascade with best-fit parts, section by section.
struct FittedCascade {
  // The chosen capacitors with the resistors they ideally need, and the
  // standard parts; in signal order.
  CascadeParts ideal;
  CascadeParts chosen;
  // Each section's choice as ChooseSectionParts made it (before the last
  // pass).
  std::vector<SectionChoice> sections;
  // Each section's widenings (see SectionChoice), "section 2: " before
  // each; a section of very high Q names its Q and its ratio 4 Q^2 there.
  std::vector<std::string> warnings;
};

// Where the whole cascade is to cross the level that defines its cutoff
// (as the power ratio 1 / |H|^2: 2 for -3 dB).
struct CascadeGoal {
  double cutoffHz = 0;
  double cutoffPowerRatio = 2;
};

// Each target's parts from ChooseSectionParts with `windows` (which widen
// on their own where the parts cannot fit them); then, because the
// sections' small errors add up at the cascade's cutoff (a ripple band's
// edge moves far for a small error in dB), a last pass over the same
// search space: while moving one shaping resistor to its other standard
// neighbour (within the section's windows) brings the cascade's cutoff
// nearer the goal, the best such move is made, its follower's feedback
// following. Faults: those of ChooseSectionParts for the first section
// that has one, and "Bad order" for no targets.
[[nodiscard]] std::variant<FittedCascade, DesignFault> FitCascade(
    const std::vector<SectionTarget>& targets, const CascadeGoal& goal,
    const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows);

}  // namespace kelvanor
