#pragma once

#include <string>
#include <variant>
#include <vector>

#include "analysis/cascade_analysis.h"
#include "cli/design_report.h"
#include "cli/op_amp_report.h"
#include "fit/cascade_fit.h"
#include "synthesis/filter_synthesis.h"
#include "values/design_fault.h"
#include "values/value_files.h"

namespace kelvanor {

// A filter that is none of the three classic circuits: a cascade of
// sections of any family, order and kind.
struct CascadeRequest {
  FilterShape shape;
  FilterKind kind = FilterKind::kHighPass;
  double cutoffHz = 0;
  float tolerancePercent = 1;
  bool operator==(const CascadeRequest&) const = default;
};

// True for the three circuits the screens design (orders 1 to 3,
// Butterworth, high-pass), whose parts --fit nearest can give.
bool IsClassicFilter(const FilterShape& shape, FilterKind kind);

// Everything the outputs of one cascade show.
struct CascadeReport {
  CascadeRequest request;
  FitSettings fit;
  std::string resistorFile;
  std::string capacitorFile;
  // The family's sections, and the parts the best fit chose for them.
  std::vector<SectionTarget> targets;
  FittedCascade fitted;
  CascadeDesignParts parts;
  AnalysisSettings settings;
  std::variant<CascadeAnalysis, AnalysisFault> analysis;
  // What the op-amp does, when the design asked (see ReportOf).
  std::optional<OpAmpReport> opAmp;
};

// The cascade's sections from the synthesis, their best-fit parts from the
// series of the request's tolerance, and their analysis. Faults: the
// series' files', those of FitCascade, and a shape the synthesis refuses
// (as DesignFault{reason, ""}).
// With `opAmp` as ReportOf.
[[nodiscard]] std::variant<CascadeReport, DesignFault, OpAmpFault>
CascadeReportOf(const CascadeRequest& request, const FitSettings& fit,
                const ValueFiles& files, const AnalysisSettings& settings,
                const std::optional<OpAmpChoice>& opAmp = std::nullopt);

// "6th-order Chebyshev low-pass (1 dB ripple)", "10th-order Bessel
// high-pass".
std::string CascadeTitle(const CascadeRequest& request);

}  // namespace kelvanor
