#pragma once

#include <string>
#include <vector>

#include "analysis/section_parts.h"
#include "fit/section_choice.h"

namespace kelvanor {

// `windows` with every limit a decade further out, held at
// kWidestPartWindows; a limit already beyond it stays where it is. Equal to
// `windows` when nothing can widen.
PartWindows WidenedOnce(const PartWindows& windows);

// Whether `value` lies in [min, max], the edges taken a rounding wide.
bool WithinWindow(double value, double min, double max);

// A line for each limit of `requested` that `parts` (made for `target`)
// pass: which limit, the part value past it and why the requested windows
// held no candidate.
std::vector<std::string> PassedLimits(const SectionTarget& target,
                                      const SectionParts& parts,
                                      const PartWindows& requested);

}  // namespace kelvanor
