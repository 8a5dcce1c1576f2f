#pragma once

#include <optional>
#include <variant>

#include "values/design_fault.h"
#include "values/standard_value_file.h"

namespace kelvanor {

// The value of `file` nearest to `target`, narrowed to single precision; on
// equal distances the lower neighbour. The search reads forward from record 1
// to the first value above the target, so a file that breaks the ascending
// order gives the fault of the record where the search stopped:
// "Bad record number" (record 0: the target lies below the first value),
// "Input past end of file" (no value lies above the target), or "Overflow"
// (the lower neighbour that would be chosen is NaN or an infinity).
[[nodiscard]] std::variant<float, DesignFault> RoundToStandard(
    const StandardValueFile& file, float target);

// The largest value of a sound series, narrowed to single precision: every
// target below it has a value above it. Empty for a damaged file (empty, cut
// inside a record, holding a value that is not finite and positive, or out
// of ascending order), whose searches are left to give their own faults.
std::optional<float> LargestValueOfSoundSeries(const StandardValueFile& file);

}  // namespace kelvanor
