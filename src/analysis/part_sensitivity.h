#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/section_parts.h"

namespace kelvanor {

// How much one shaping part moves the response, each as the normalised
// sensitivity (df / f) / (dx / x): a part 1 % high moves f by about S %.
struct PartSensitivity {
  std::string part;  // "R1", "C4", named as the parts list names them
  double cutoff = 0;
  // Of the part's own section (the other sections do not move).
  double f0 = 0;
  std::optional<double> q;  // none for a first-order section
  bool operator==(const PartSensitivity&) const = default;
};

// The sensitivities of every shaping part of `cascade` with ideal
// followers, section by section (its resistors, then its capacitors, in
// the order SectionParts holds them): of its section's f0 and Q from their
// formulas, and of `cutoffHz`, a frequency where the cascade's gain crosses
// the level that defines the cutoff, from the slope of the gain there
// (moving a part moves the crossing by minus the change of the log gain
// over its slope in log frequency). Exact to rounding, in closed form. A
// fault when the cascade is empty, a shaping part or the cutoff is not a
// positive finite number, or the gain is flat at the cutoff.
std::variant<std::vector<PartSensitivity>, AnalysisFault> PartSensitivities(
    const CascadeParts& cascade, double cutoffHz);

}  // namespace kelvanor
