#pragma once

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/design_analysis.h"
#include "design/filter_design.h"
#include "response/design_parts.h"
#include "response/response_plot.h"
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

// The points of every polyline of `role`, left to right.
inline std::vector<PlotPoint> PointsOf(const ResponsePlot& plot,
                                       PlotLineRole role) {
  std::vector<PlotPoint> points;
  for (const PlotPolyline& line : plot.lines) {
    if (line.role == role) {
      points.insert(points.end(), line.points.begin(), line.points.end());
    }
  }
  return points;
}

}  // namespace kelvanor::testing
