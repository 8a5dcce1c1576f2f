#pragma once

#include <optional>
#include <vector>

#include "analysis/section_parts.h"
#include "fit/section_choice.h"

namespace kelvanor::testing {

// The response of a section's parts from the nodal equations of its circuit
// with an ideal follower, solved at each frequency.
std::complex<double> NodalGain(const SectionParts& parts, double frequencyHz);

// The largest |dB difference| between `parts` and the ideal section of
// `target` at 0.5, 1 and 2 x its f0, both from the nodal equations.
double WorstDeviationDb(const SectionTarget& target, const SectionParts& parts);

// Every candidate of the chooser's search space for `target` in `windows`,
// by scanning the series whole (no bisection, no pruning).
std::vector<SectionParts> AllCandidates(const SectionTarget& target,
                                        const std::vector<double>& resistors,
                                        const std::vector<double>& capacitors,
                                        const PartWindows& windows);

}  // namespace kelvanor::testing
