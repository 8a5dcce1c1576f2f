#pragma once

#include <string>
#include <string_view>

#include "analysis/cascade_noise.h"
#include "analysis/design_analysis.h"
#include "analysis/op_amp_table.h"

namespace kelvanor {

// The response panel names the op-amp and its noise beside the op-amp's
// gain-bandwidth, in the columns left before the panel's right half, so
// every text here is short.
inline constexpr std::string_view kNoOpAmpTableText = "no op-amp table";
inline constexpr std::string_view kNoNoiseText = "noise unknown";

// The response panel's op-amp text for op-amp `name` and its `noise`, the
// integrated output noise in volts rms: "NE531N 5.594 uV".
std::string OpAmpNoiseText(std::string_view name, const NoiseIntegral& noise);

// The response panel's op-amp text for `parts` as `analysis` found them,
// the classic op-amp of `table` modelled at the analysis's gain-bandwidth,
// its noise integrated over the default band narrowed to the passband
// (DefaultNoiseBandHz). kNoOpAmpTableText when `table` is a fault or lacks
// the part, kNoNoiseText when the noise analysis faults.
std::string OpAmpNoiseLine(const DesignParts& parts,
                           const DesignAnalysis& analysis,
                           const LoadedOpAmpTable& table);

}  // namespace kelvanor
