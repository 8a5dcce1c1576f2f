#pragma once

#include <cstddef>
#include <filesystem>

#include "values/standard_value_file.h"

namespace kelvanor {

// The resistor file for a tolerance: 1, 5 or 10 % by exact comparison, the
// 1 % file for any other value.
std::filesystem::path SelectResistorFile(float tolerancePercent);

// The value of `file` nearest to `target`, narrowed to single precision; on
// equal distances the lower neighbour. The file's values ascend; a target
// below the first record or at or above the last one ends the program.
float RoundToStandard(const StandardValueFile& file, float target);

// chosenR1 onward from idealR1 onward, `count` of them, from the resistor file
// at `path`. Does nothing in an abandoned pass.
void RoundResistors(const std::filesystem::path& path, std::size_t count);

// chosenC from idealC, from the capacitor file. Does nothing in an abandoned
// pass.
void RoundCapacitor();

}  // namespace kelvanor
