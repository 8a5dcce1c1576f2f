/*
 * Gathers all that the outputs of one design show. ReportOf first settles the parts, then the
 * op-amp, since resolving it needs those parts, and then the analysis, which needs the op-amp's
 * gain. The op-amp report and the cutoff warning come last because both read the analysis.
 */
#include "cli/design_report.h"

#include <cmath>

#include "response/design_parts.h"

namespace kelvanor {
namespace {

bool MissesTheTolerance(const DesignReport& report) {
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  // The sign is ignored and the limit itself passes: with a 5 % tolerance, -11.5 % misses and 5 %
  // does not. Without an analysis the answer is false, which lets ReportOf take the analysis with
  // std::get afterwards.
  return analysis != nullptr &&
         std::fabs(analysis->summary.chosen.f3dbErrorPercent) >
             report.parts.resistorTolerancePercent;
}

}  // namespace

std::string_view FitWord(FitMode mode) {
  return mode == FitMode::kBest ? "best" : "nearest";
}

std::variant<DesignReport, DesignFault, OpAmpFault> ReportOf(
    const FilterDesign& design, const FitSettings& fit, const ValueFiles& files,
    const AnalysisSettings& requested,
    const std::optional<OpAmpChoice>& opAmp) {
  // The nearest parts of the design, with no section choices; the best fit replaces both.
  BestFitParts shown{DesignPartsOf(design), {}};
  if (fit.mode == FitMode::kBest) {
    auto best = BestFitPartsOf(design, fit.windows, files);
    if (auto* fault = std::get_if<DesignFault>(&best)) return *fault;
    shown = std::move(std::get<BestFitParts>(best));
  }
  AnalysisSettings settings = requested;
  std::optional<OpAmpInUse> inUse;
  if (opAmp) {
    auto resolved = ResolveOpAmp(
        opAmp->request, opAmp->table,
        {CascadeOf(shown.parts.chosen), true, shown.parts.cutoffHz, 0, {}});
    if (auto* fault = std::get_if<OpAmpFault>(&resolved)) return *fault;
    inUse = std::move(std::get<OpAmpInUse>(resolved));
    // Without a part the requested op-amp settings stay. This must come before AnalyseDesign,
    // which reads them.
    if (inUse->part) settings.opAmp = *StageOpAmpOf(*inUse->part).gain;
  }
  // Only the sections are moved out of `shown`; its parts are copied, as the analysis and the
  // op-amp report still read them.
  DesignReport report{design,       fit,
                      shown.parts,  std::move(shown.sections),
                      settings,     AnalyseDesign(shown.parts, settings),
                      std::nullopt, std::nullopt};
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  // A failed analysis does not end the design: the report keeps its fault and goes without an
  // op-amp report.
  if (inUse && analysis != nullptr) {
    auto made =
        OpAmpReportOf(*inUse, opAmp->request,
                      ClassicOpAmpDesign(shown.parts, *analysis), settings);
    if (auto* fault = std::get_if<AnalysisFault>(&made)) {
      return OpAmpFault{fault->reason};
    }
    report.opAmp = std::move(std::get<OpAmpReport>(made));
  }
  if (MissesTheTolerance(report)) {
    std::optional<double> bestErrorPercent;
    if (fit.mode == FitMode::kNearest) {
      // Run just for the figure in the warning. If this fit fails, the warning is made without it
      // and the design still succeeds.
      const auto best = BestFitPartsOf(design, fit.windows, files);
      if (const auto* fitted = std::get_if<BestFitParts>(&best)) {
        bestErrorPercent = CutoffErrorPercent(fitted->parts);
      }
    }
    report.fitWarning = CutoffMissWarning(
        std::get<DesignAnalysis>(report.analysis)
            .summary.chosen.f3dbErrorPercent,
        report.parts.resistorTolerancePercent, bestErrorPercent);
  }
  return report;
}

}  // namespace kelvanor
