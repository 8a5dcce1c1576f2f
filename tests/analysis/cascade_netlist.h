#pragma once

#include <string>

#include "analysis/section_parts.h"
#include "analysis/stage_network.h"

namespace kelvanor::testing {

// The elements of a cascade for ngspice, written here from the circuits'
// own description and not by the program: a 1 V AC source VSIG into node
// s0, section n from node s(n-1) to sn; every section's parts
// by their names (R1.. in signal order as the parts list numbers them, C1..
// likewise), the op-amp of each stage as a voltage-controlled source (gain
// 1e9, or the single pole as a transconductance into R || C and a buffer),
// its input capacitance as a capacitor to ground, and its noise as
// explicit sources: a resistor's own noise across RVNICn (RIPICn, RIMICn),
// scaled by a controlled source into a voltage in series with the
// non-inverting input (a current into the non-inverting, the inverting
// input). Resistors at 300 K.
// With `unityFollowers` each ideal op-amp is instead a source of gain 1
// from its non-inverting input, which keeps the simulator's equations as
// well conditioned as the network's (a gain of 1e9 costs it eight digits)
// but leaves out what the inverting input's sources add.
std::string CascadeElements(const CascadeParts& cascade,
                            const StageOpAmp& opAmp,
                            bool unityFollowers = false);

// The elements and `.noise` from `lowHz` to `highHz`, 1000 points a
// decade, which writes the output density to `spectrumFile`; the log
// prints onoise_total and each device's onoise_total_<name>.
std::string NoiseNetlist(const CascadeParts& cascade, const StageOpAmp& opAmp,
                         double lowHz, double highHz,
                         const std::string& spectrumFile);

}  // namespace kelvanor::testing
