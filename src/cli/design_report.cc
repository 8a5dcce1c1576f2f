#include "cli/design_report.h"

#include "response/design_parts.h"

namespace kelvanor {

DesignReport ReportOf(const FilterDesign& design,
                      const AnalysisSettings& settings) {
  return {design, settings, AnalyseDesign(DesignPartsOf(design), settings)};
}

}  // namespace kelvanor
