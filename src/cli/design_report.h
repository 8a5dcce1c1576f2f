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

// The design and its analysis (DesignPartsOf, then AnalyseDesign).
DesignReport ReportOf(const FilterDesign& design,
                      const AnalysisSettings& settings);

}  // namespace kelvanor
