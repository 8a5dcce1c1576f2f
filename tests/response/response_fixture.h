#pragma once

#include <variant>

#include "analysis/design_analysis.h"
#include "design/filter_design.h"
#include "response/design_parts.h"
#include "values/value_file_fixture.h"

namespace kelvanor::testing {

inline FilterDesign ShippedDesign(FilterOrder order, float cutoffHz,
                                  float tolerancePercent) {
  return std::get<FilterDesign>(
      DesignFilter({order, cutoffHz, tolerancePercent}, ShippedValueFiles()));
}

inline std::variant<DesignAnalysis, AnalysisFault> AnalysisOf(
    const FilterDesign& design) {
  return AnalyseDesign(DesignPartsOf(design));
}

}  // namespace kelvanor::testing
