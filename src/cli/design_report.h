#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/design_analysis.h"
#include "cli/op_amp_report.h"
#include "design/filter_design.h"
#include "fit/section_choice.h"
#include "values/design_fault.h"
#include "values/value_files.h"

namespace kelvanor {

// How the parts are chosen: the best fit of each section within the
// windows, or each ideal part rounded to its nearest value as the screens
// do.
enum class FitMode { kBest, kNearest };

struct FitSettings {
  FitMode mode = FitMode::kBest;
  PartWindows windows;
};

// The word of a fit in the options and the outputs: "best", "nearest".
std::string_view FitWord(FitMode mode);

// Everything the outputs of one design show: the design, the parts of the
// fit asked for, the settings of its analysis, and the analysis or why
// there is none (a damaged value file can give parts that are no circuit).
struct DesignReport {
  // The screens' design: the request, the files and the nearest parts.
  FilterDesign design;
  FitSettings fit;
  // The parts shown and analysed: the nearest ones, or the best fit's with
  // the ideal resistors of the chosen capacitors.
  DesignParts parts;
  // Each section's choice, for the best fit only.
  std::vector<SectionChoice> sections;
  AnalysisSettings settings;
  std::variant<DesignAnalysis, AnalysisFault> analysis;
  // Set when the parts shown miss the cutoff by more than the resistor
  // tolerance: "the chosen parts miss the cutoff by +11.5 %; --fit best
  // lands at +0.08 %".
  std::optional<std::string> fitWarning;
  // What the op-amp does, when the design asked (see ReportOf).
  std::optional<OpAmpReport> opAmp;
};

// The design's report with the parts of `fit` and their analysis. The best
// fit takes the series of the design's files; its faults are those of
// FitClassicCircuit. The warning compares the nearest and the best fit's
// cutoff errors, so both are analysed (without the spread). With `opAmp`
// the part it names (or suggests) sets the analysis's gain-bandwidth and
// the report has its op-amp report; a part that cannot be had, or an
// op-amp report that cannot be made (a noise band the densities overflow
// in), is an OpAmpFault.
[[nodiscard]] std::variant<DesignReport, DesignFault, OpAmpFault> ReportOf(
    const FilterDesign& design, const FitSettings& fit, const ValueFiles& files,
    const AnalysisSettings& settings,
    const std::optional<OpAmpChoice>& opAmp = std::nullopt);

}  // namespace kelvanor
