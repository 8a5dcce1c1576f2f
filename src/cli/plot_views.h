#pragma once

#include <string>
#include <variant>

#include "cli/cascade_report.h"
#include "cli/design_report.h"
#include "plot/response_plot.h"
#include "plot/view_plot.h"

namespace kelvanor {

// Why a view cannot be drawn: a phrase, "the step response cannot be
// computed" or the analysis's reason.
struct ViewFault {
  std::string reason;
};

// The view of a classic design that --plot --view draws. The magnitude is
// the response screen itself (LayOutResponsePlot, as --plot without --view
// draws it); the step response is that of the report's own transfer
// functions; the noise is the op-amp report's. A fault when the analysis
// has none, the step does not settle, or the report has no op-amp noise.
std::variant<ResponsePlot, ViewFault> ClassicViewPlot(
    const DesignReport& report, PlotView view);

// The same for a cascade, from its analysis and its op-amp report.
std::variant<ResponsePlot, ViewFault> CascadeViewPlot(
    const CascadeReport& report, PlotView view);

}  // namespace kelvanor
