#pragma once

#include <variant>
#include <vector>

#include "analysis/circuit_parts.h"
#include "analysis/section_parts.h"
#include "fit/section_choice.h"
#include "values/design_fault.h"
#include "values/standard_value_file.h"

namespace kelvanor {

// The sections of the three circuits of CircuitParts for a cutoff, as the
// circuits use them: order 1 one first-order high-pass section at the
// cutoff; order 2 one Sallen-Key high-pass of Q 1/sqrt(2) at the cutoff;
// order 3 the first-order section, then a Sallen-Key high-pass of Q 1 at the
// cutoff. Empty for any other order.
std::vector<SectionTarget> ClassicSections(int order, double cutoffHz);

// One of the three circuits with best-fit parts.
struct FittedCircuit {
  // The chosen capacitors with the resistors they ideally need.
  CircuitParts ideal;
  CircuitParts chosen;
  // One per section, in signal order.
  std::vector<SectionChoice> sections;
};

// The circuit of `order` (1 to 3) for `cutoffHz` with each section's parts
// from ChooseSectionParts and the followers' feedback resistors as there.
// Faults: those of ChooseSectionParts for the first section that has one,
// and "Bad order" for an order other than 1 to 3.
[[nodiscard]] std::variant<FittedCircuit, DesignFault> FitClassicCircuit(
    int order, double cutoffHz, const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows);

}  // namespace kelvanor
