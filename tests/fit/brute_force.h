#pragma once

#include <complex>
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

// The natural frequency of the parts from their own formula: 1 / (2 pi R C)
// for a first-order section, 1 / (2 pi sqrt(R1 R2 C1 C2)) for a pair.
double NaturalFrequencyHz(const SectionParts& parts);

// The best of AllCandidates by the chooser's objective, scored here: the
// smallest WorstDeviationDb, ties (within 1e-12 dB) to the smaller
// |NaturalFrequencyHz / f0 - 1|. Nothing when there is no candidate.
std::optional<SectionParts> BestCandidate(const SectionTarget& target,
                                          const std::vector<double>& resistors,
                                          const std::vector<double>& capacitors,
                                          const PartWindows& windows);

// Where the gain of the high-pass sections in cascade (each behind its
// follower, so their gains multiply) crosses 1 / sqrt(2), by bisection on a
// log scale between `lowHz` and `highHz`. Nothing when the gain does not
// cross there from below.
std::optional<double> HighPassMinusThreeDbHz(
    const std::vector<SectionParts>& sections, double lowHz, double highHz);

}  // namespace kelvanor::testing
