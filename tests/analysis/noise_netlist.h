#pragma once

#include <string>

#include "analysis/section_parts.h"
#include "analysis/stage_network.h"

namespace kelvanor::testing {

// A netlist for ngspice's `.noise` of a cascade, written here from the
// circuits' own description and not by the program: every section's parts
// by their names (R1.. in signal order as the parts list numbers them, C1..
// likewise), the op-amp of each stage as a voltage-controlled source (gain
// 1e9, or the single pole as a transconductance into R || C and a buffer),
// its input capacitance as a capacitor to ground, and its noise as
// explicit sources: a resistor's own noise across RVNICn (RIPICn, RIMICn),
// scaled by a controlled source into a voltage in series with the
// non-inverting input (a current into the non-inverting, the inverting
// input). Resistors at 300 K. `.noise` runs from `lowHz` to `highHz`, 1000
// points a decade, and writes the output density to `spectrumFile`;
// the log prints onoise_total and each device's onoise_total_<name>.
std::string NoiseNetlist(const CascadeParts& cascade, const StageOpAmp& opAmp,
                         double lowHz, double highHz,
                         const std::string& spectrumFile);

}  // namespace kelvanor::testing
