#pragma once

#include <string>
#include <vector>

#include "analysis/section_parts.h"

namespace kelvanor {

// The names of a cascade's parts as the parts list numbers them: in signal
// order, each section's shaping resistors and then its feedback resistor
// (when it has one), R1, R2, ...; each section's capacitors C1, C2, ...
struct SectionNames {
  std::vector<std::string> resistors;  // shaping, in SectionParts order
  std::string feedback;                // empty without one
  std::vector<std::string> capacitors;
  std::string opAmp;  // IC1, IC2, ...
};
std::vector<SectionNames> CascadePartNames(const CascadeParts& cascade);

}  // namespace kelvanor
