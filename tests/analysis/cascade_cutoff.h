#pragma once

#include "analysis/section_parts.h"

namespace kelvanor::testing {

// Where the gain of `cascade` (the product of SectionGain) first crosses
// `powerGain` (|H|^2; 0.5 for -3 dB) coming from the stopband: from below
// for a high-pass, from above for a low-pass; by bisection to the last bit.
double CascadeCrossingHz(const CascadeParts& cascade, double powerGain = 0.5);

}  // namespace kelvanor::testing
