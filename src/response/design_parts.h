#pragma once

#include "analysis/design_analysis.h"
#include "design/filter_design.h"

namespace kelvanor {

// The design as the analysis takes it: the requested cutoff, the tolerance
// of the resistor series the design took its values from (1, 5 or 10 %),
// and both sets of parts, the one capacitance of the design given to every
// capacitor of the circuit. The floats are taken as they stand, so a zero or
// an infinity from a damaged value file reaches the analysis, which reports
// it as a fault.
DesignParts DesignPartsOf(const FilterDesign& design);

}  // namespace kelvanor
