#pragma once

#include <string>

#include "cli/cascade_report.h"
#include "cli/design_report.h"

namespace kelvanor {

// A bill of materials as CSV: Designator, Value, Quantity, Series,
// Tolerance, Description under a header. Parts of one kind and value share a
// row ("R2, R3"), in the order of the circuit, the op-amps last; the
// capacitors' tolerance is the spread's.
std::string BomCsv(const DesignReport& report);
// The same for a cascade: its followers IC1, IC2, ... on one row.
std::string CascadeBomCsv(const CascadeReport& report);

}  // namespace kelvanor
