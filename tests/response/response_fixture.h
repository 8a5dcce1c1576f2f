/*
 * Makes designs from the shipped value files and carries them through DesignPartsOf into the
 * analysis, so that tests start from the same data and take the same path.
 */
#pragma once

#include <variant>

#include "analysis/design_analysis.h"
#include "analysis/op_amp_table.h"
#include "design/filter_design.h"
#include "response/design_parts.h"
#include "values/value_file_fixture.h"

namespace kelvanor::testing {

inline FilterDesign ShippedDesign(FilterOrder order, float cutoffHz,
                                  float tolerancePercent) {
  // std::get throws if no design comes back, so callers must ask for one that can be made.
  return std::get<FilterDesign>(
      DesignFilter({order, cutoffHz, tolerancePercent}, ShippedValueFiles()));
}

// The shipped op-amp table, loaded once.
inline const LoadedOpAmpTable& ShippedOpAmpTable() {
  static const LoadedOpAmpTable table =
      LoadOpAmpTable(ShippedDataDirectory() / std::string(kOpAmpTableFile));
  return table;
}

inline std::variant<DesignAnalysis, AnalysisFault> AnalysisOf(
    const FilterDesign& design) {
  return AnalyseDesign(DesignPartsOf(design));
}

}  // namespace kelvanor::testing
