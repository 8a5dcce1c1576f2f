#pragma once

#include <string>
#include <vector>

#include "analysis/section_parts.h"

namespace kelvanor::testing {

// Sections worked out from their textbook formulas, each with the follower's
// feedback resistor equal to the DC resistance its input sees: a first-order
// section of corner f0 (R = 10 kohm for the high-pass, C = 10 nF for the
// low-pass), a high-pass Sallen-Key section with equal capacitors (Rg / Rf
// = 4 Q^2), a low-pass one with equal resistors (Cf / Cg = 4 Q^2).
SectionParts FirstOrderSection(bool highPass, double f0Hz);
SectionParts SallenKeySection(bool highPass, double f0Hz, double q);

// A cascade of one kind: a first-order section when `firstOrder`, then one
// Sallen-Key section per Q, all at `f0Hz`.
CascadeParts CascadeOf(bool highPass, double f0Hz, bool firstOrder,
                       const std::vector<double>& qs);

struct NamedCascade {
  std::string name;
  CascadeParts cascade;
};
// Designs of every order from 1 to 10, high-pass and low-pass, Q up to 8,
// at cutoffs from 100 Hz to 20 kHz.
std::vector<NamedCascade> CascadesOfEveryOrderAndKind();

}  // namespace kelvanor::testing
