#pragma once

#include <variant>

#include "analysis/design_analysis.h"
#include "design/filter_design.h"

namespace kelvanor {

// Everything the outputs of one design show: the design, the settings of its
// analysis, and the analysis or why there is none (a damaged value file can
// give parts that are no circuit).
struct DesignReport {
  FilterDesign design;
  AnalysisSettings settings;
  std::variant<DesignAnalysis, AnalysisFault> analysis;
};

// The design's parts as the analysis takes them; each capacitor of the
// circuit has the design's one capacitance.
DesignParts AnalysisPartsOf(const FilterDesign& design);

DesignReport ReportOf(const FilterDesign& design,
                      const AnalysisSettings& settings);

}  // namespace kelvanor
