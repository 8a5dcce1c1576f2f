#include "cli/design_report.h"

#include <cmath>

#include "analysis/engineering_text.h"
#include "response/design_parts.h"

namespace kelvanor {
namespace {

// The -3 dB error of `parts` against their cutoff in %, from an analysis
// without the spread.
std::optional<double> CutoffErrorPercent(const DesignParts& parts) {
  AnalysisSettings withoutSpread;
  withoutSpread.spread.trials = 0;
  const auto analysed = AnalyseDesign(parts, withoutSpread);
  if (const auto* analysis = std::get_if<DesignAnalysis>(&analysed)) {
    return analysis->summary.chosen.f3dbErrorPercent;
  }
  return std::nullopt;
}

// Signed, to two places without their trailing zeros: "+11.5 %", "+0.08 %".
std::string PercentText(double percent) {
  std::string text = FixedText(percent, 2);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return (percent >= 0 ? "+" : "") + text + " %";
}

bool MissesTheTolerance(const DesignReport& report) {
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  return analysis != nullptr &&
         std::fabs(analysis->summary.chosen.f3dbErrorPercent) >
             report.parts.resistorTolerancePercent;
}

// For parts that miss the tolerance (MissesTheTolerance).
std::string FitWarning(const DesignReport& report,
                       std::optional<double> bestErrorPercent) {
  const double error =
      std::get<DesignAnalysis>(report.analysis).summary.chosen.f3dbErrorPercent;
  std::string warning =
      "the chosen parts miss the cutoff by " + PercentText(error);
  if (report.fit.mode == FitMode::kNearest && bestErrorPercent) {
    warning += "; --fit best lands at " + PercentText(*bestErrorPercent);
  } else {
    warning += ", more than the resistors' " +
               ShortestText(report.parts.resistorTolerancePercent) + " %";
  }
  return warning;
}

}  // namespace

std::string_view FitWord(FitMode mode) {
  return mode == FitMode::kBest ? "best" : "nearest";
}

std::variant<DesignReport, DesignFault, OpAmpFault> ReportOf(
    const FilterDesign& design, const FitSettings& fit, const ValueFiles& files,
    const AnalysisSettings& requested,
    const std::optional<OpAmpChoice>& opAmp) {
  BestFitParts shown{DesignPartsOf(design), {}};
  if (fit.mode == FitMode::kBest) {
    auto best = BestFitPartsOf(design, fit.windows, files);
    if (auto* fault = std::get_if<DesignFault>(&best)) return *fault;
    shown = std::move(std::get<BestFitParts>(best));
  }
  AnalysisSettings settings = requested;
  std::optional<OpAmpInUse> inUse;
  if (opAmp) {
    auto resolved = ResolveOpAmp(opAmp->request, opAmp->table, shown.parts);
    if (auto* fault = std::get_if<OpAmpFault>(&resolved)) return *fault;
    inUse = std::move(std::get<OpAmpInUse>(resolved));
    if (inUse->part) {
      settings.opAmp.gainBandwidthHz = inUse->part->gainBandwidthHz;
    }
  }
  DesignReport report{design,       fit,
                      shown.parts,  std::move(shown.sections),
                      settings,     AnalyseDesign(shown.parts, settings),
                      std::nullopt, std::nullopt};
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (inUse && analysis != nullptr) {
    auto made =
        OpAmpReportOf(*inUse, opAmp->request, shown.parts, *analysis, settings);
    if (auto* opAmpReport = std::get_if<OpAmpReport>(&made)) {
      report.opAmp = std::move(*opAmpReport);
    }
  }
  if (MissesTheTolerance(report)) {
    std::optional<double> bestErrorPercent;
    if (fit.mode == FitMode::kNearest) {
      const auto best = BestFitPartsOf(design, fit.windows, files);
      if (const auto* fitted = std::get_if<BestFitParts>(&best)) {
        bestErrorPercent = CutoffErrorPercent(fitted->parts);
      }
    }
    report.fitWarning = FitWarning(report, bestErrorPercent);
  }
  return report;
}

}  // namespace kelvanor
