#pragma once

#include "cli/arguments.h"
#include "design/filter_design.h"

namespace kelvanor {

// Everything the outputs of one design show.
struct DesignReport {
  FilterDesign design;
  AnalysisChoices choices;
};

}  // namespace kelvanor
