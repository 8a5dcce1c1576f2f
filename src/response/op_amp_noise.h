#pragma once

#include <string>
#include <string_view>

#include "analysis/cascade_noise.h"
#include "analysis/design_analysis.h"
#include "analysis/op_amp_table.h"

namespace kelvanor {

// The response panel's op-amp line for op-amp `name` and its `noise`:
// "NE531N 5.594 uV rms 999 Hz to 100 KHz".
std::string OpAmpNoiseText(std::string_view name, const NoiseIntegral& noise);

// The response panel's op-amp line for `parts` as `analysis` found them,
// the classic op-amp of `table`
// modelled at the analysis's gain-bandwidth, its noise integrated over the
// default band narrowed to the passband (DefaultNoiseBandHz). "op-amp
// table cannot be read" when `table` is a fault or lacks the part, and
// "noise cannot be computed" when the noise analysis faults.
std::string OpAmpNoiseLine(const DesignParts& parts,
                           const DesignAnalysis& analysis,
                           const LoadedOpAmpTable& table);

}  // namespace kelvanor
