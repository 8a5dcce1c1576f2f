/*
 * Turns one cascade request into its full report: section targets from the synthesis, parts fitted
 * from the value files, an op-amp if one was asked for, the analysis, and last the op-amp's own
 * report, which needs the analysis. A fault at any of these stages ends the work at once, except
 * one in the cascade's analysis, which travels inside the report beside the parts. The title is
 * built from the request alone.
 */
#include "cli/cascade_report.h"

#include "analysis/engineering_text.h"

namespace kelvanor {

bool IsClassicFilter(const FilterShape& shape, FilterKind kind) {
  return shape.family == FilterFamily::kButterworth &&
         kind == FilterKind::kHighPass && shape.order >= 1 && shape.order <= 3;
}

std::variant<CascadeReport, DesignFault, OpAmpFault> CascadeReportOf(
    const CascadeRequest& request, const FitSettings& fit,
    const ValueFiles& files, const AnalysisSettings& requested,
    const std::optional<OpAmpChoice>& opAmp) {
  auto targets = SectionTargets(request.shape, request.kind, request.cutoffHz);
  if (const auto* fault = std::get_if<SynthesisFault>(&targets)) {
    return DesignFault{fault->reason, ""};
  }
  const auto& resistors = files.Resistors(request.tolerancePercent);
  if (const auto* fault = std::get_if<DesignFault>(&resistors)) return *fault;
  const auto& capacitors = files.Capacitors();
  if (const auto* fault = std::get_if<DesignFault>(&capacitors)) return *fault;
  const auto& resistorSeries = std::get<StandardValueFile>(resistors);
  const auto& capacitorSeries = std::get<StandardValueFile>(capacitors);
  const double ratio = CutoffPowerRatio(request.shape);
  auto& sections = std::get<std::vector<SectionTarget>>(targets);
  auto fitted = FitCascade(sections, {request.cutoffHz, ratio}, resistorSeries,
                           capacitorSeries, fit.windows);
  if (const auto* fault = std::get_if<DesignFault>(&fitted)) return *fault;
  const bool highPass = request.kind == FilterKind::kHighPass;
  AnalysisSettings settings = requested;
  std::optional<OpAmpInUse> inUse;
  if (opAmp) {
    // The last two values, 0 and empty, are the cutoff reached and the upper -3 dB point. Only the
    // analysis yields them, so the later OpAmpReportOf call fills them in.
    auto resolved = ResolveOpAmp(opAmp->request, opAmp->table,
                                 {std::get<FittedCascade>(fitted).chosen,
                                  highPass,
                                  request.cutoffHz,
                                  0,
                                  {}});
    if (auto* fault = std::get_if<OpAmpFault>(&resolved)) return *fault;
    inUse = std::move(std::get<OpAmpInUse>(resolved));
    // A resolved part's gain model replaces the op-amp in the requested settings. This must come
    // before the report copies the settings and before the analysis uses them.
    if (inUse->part) settings.opAmp = *StageOpAmpOf(*inUse->part).gain;
  }
  CascadeReport report{request,
                       fit,
                       resistorSeries.name(),
                       capacitorSeries.name(),
                       sections,
                       std::get<FittedCascade>(std::move(fitted)),
                       {},
                       settings,
                       AnalysisFault{},
                       std::nullopt};
  // `fitted` was moved into the report above, so from here on the parts are read from the report's
  // own members.
  report.parts = {request.cutoffHz,
                  ratio,
                  request.shape.rippleDb.has_value(),
                  request.tolerancePercent,
                  report.targets,
                  report.fitted.ideal,
                  report.fitted.chosen};
  report.analysis = AnalyseCascadeDesign(report.parts, settings);
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  if (inUse && analysis != nullptr) {
    auto made =
        OpAmpReportOf(*inUse, opAmp->request,
                      {report.fitted.chosen, highPass, request.cutoffHz,
                       analysis->chosen.cutoffHz, analysis->opAmp.upperF3dbHz},
                      settings);
    // Unlike a fault in the cascade's analysis, one in the op-amp's report fails the whole
    // request, recast as an OpAmpFault.
    if (auto* fault = std::get_if<AnalysisFault>(&made)) {
      return OpAmpFault{fault->reason};
    }
    report.opAmp = std::move(std::get<OpAmpReport>(made));
  }
  return report;
}

std::string CascadeTitle(const CascadeRequest& request) {
  // Indexed by the numeric value of FilterFamily, so the names must stay in the order of its
  // enumerators.
  static constexpr const char* kFamilies[] = {"Butterworth", "Bessel",
                                              "Chebyshev", "Linkwitz-Riley"};
  const int order = request.shape.order;
  // Testing the whole order, not its last digit, is right up to 20; 21 would need "st" again.
  const char* suffix = order == 1   ? "st"
                       : order == 2 ? "nd"
                       : order == 3 ? "rd"
                                    : "th";
  std::string title =
      std::to_string(order) + suffix + "-order " +
      kFamilies[static_cast<int>(request.shape.family)] +
      (request.kind == FilterKind::kHighPass ? " high-pass" : " low-pass");
  if (request.shape.rippleDb) {
    title += " (" + ShortestText(*request.shape.rippleDb) + " dB ripple)";
  }
  return title;
}

}  // namespace kelvanor
