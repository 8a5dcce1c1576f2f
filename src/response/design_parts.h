#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/design_analysis.h"
#include "design/filter_design.h"
#include "fit/section_choice.h"
#include "values/design_fault.h"
#include "values/value_files.h"

namespace kelvanor {

// The design as the analysis takes it: the requested cutoff, the tolerance
// of the resistor series the design took its values from (1, 5 or 10 %),
// and both sets of parts, the one capacitance of the design given to every
// capacitor of the circuit. The floats are taken as they stand, so a zero or
// an infinity from a damaged value file reaches the analysis, which reports
// it as a fault.
DesignParts DesignPartsOf(const FilterDesign& design);

// The design's circuit with best-fit parts (FitClassicCircuit in the series
// of the design's files within `windows`): the parts as the analysis takes
// them, and each section's choice.
struct BestFitParts {
  DesignParts parts;
  std::vector<SectionChoice> sections;
};

// The -3 dB error of `parts` against their cutoff in %, from an analysis
// without the spread; none when they cannot be analysed.
std::optional<double> CutoffErrorPercent(const DesignParts& parts);

// For parts whose -3 dB point misses the cutoff by more than the resistor
// tolerance: "the chosen parts miss the cutoff by +11.55 %; --fit best lands
// at -0.09 %" with the best fit's error, else "the chosen parts miss the
// cutoff by +3.3 %, more than the resistors' 1 %". None within the
// tolerance.
std::optional<std::string> CutoffMissWarning(
    double errorPercent, double tolerancePercent,
    std::optional<double> bestErrorPercent);

// Faults: a file that did not load, or those of FitClassicCircuit.
[[nodiscard]] std::variant<BestFitParts, DesignFault> BestFitPartsOf(
    const FilterDesign& design, const PartWindows& windows,
    const ValueFiles& files);

}  // namespace kelvanor
