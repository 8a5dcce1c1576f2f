#pragma once

#include "analysis/section_parts.h"

namespace kelvanor {

// The section of `target`'s kind with the capacitors of `capacitors` and the
// resistors that meet its f0 and Q exactly (with 1/(2 pi) as it is):
//   first order     R = 1 / (w0 C);
//   Sallen-Key HP   Rf = 1 / (2 Q w0 C), Rg = 2 Q / (w0 C), Ca = Cb = C
//                   (capacitors[0] is used for both);
//   Sallen-Key LP   Ra + Rb = 1 / (w0 Q Cg), Ra Rb = 1 / (w0^2 Cf Cg),
//                   Ra >= Rb; Ra = Rb when Cf / Cg is 4 Q^2, and a pair
//                   below that ratio has no real resistors: both are NaN.
// The feedback resistor is the DC resistance the follower's input sees.
// The target's f0, Q and the capacitors are taken as they are.
SectionParts IdealSection(const SectionTarget& target,
                          const std::array<double, 2>& capacitorsFarads);

// The DC resistance a follower's non-inverting input sees in `parts`: the
// resistor to ground of a high-pass section, the series resistors of a
// low-pass one.
double MirroredResistanceOhms(const SectionParts& parts);

}  // namespace kelvanor
