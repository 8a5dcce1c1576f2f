/*
 * Turns a finished classic or cascade report into the plot of one requested view, or into a
 * ViewFault with the reason it cannot be drawn. Both entry points unpack the analysis, word a
 * heading and gather three responses (ideal parts, chosen parts, chosen parts with the op-amp),
 * which the shared helpers lay out. The classic magnitude goes its own way before that, with the
 * analysis still packed. The report already holds most figures; the classic step responses and the
 * noise analysis are computed here on demand.
 */
#include "cli/plot_views.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "analysis/cascade_noise.h"
#include "analysis/engineering_text.h"
#include "analysis/step_response.h"
#include "response/op_amp_noise.h"

namespace kelvanor {
namespace {

// The cast to unsigned char matters: std::toupper is undefined for the negative values that a
// signed char gives for bytes above 0x7F.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  return text;
}

ViewHeading HeadingOf(const CascadeRequest& request) {
  // The cutoff keeps its case: "1 mHz" is not "1 MHz".
  return {Capitals(CascadeTitle(request)) + " AT " +
              FrequencyText(request.cutoffHz, 4),
          request.cutoffHz, request.kind == FilterKind::kHighPass};
}

// Needs the op-amp report alone, not the three responses: the cascade and the model it carries are
// analysed anew, and the noise figures it already has are passed along beside the result.
std::variant<ResponsePlot, ViewFault> NoiseView(
    const ViewHeading& heading, const std::optional<OpAmpReport>& opAmp) {
  if (!opAmp) return ViewFault{"the noise cannot be computed"};
  auto noise = CascadeNoise::Of(opAmp->cascade, opAmp->model);
  if (const auto* fault = std::get_if<AnalysisFault>(&noise)) {
    return ViewFault{fault->reason};
  }
  return LayOutNoiseView(heading, std::get<CascadeNoise>(noise), opAmp->noise,
                         opAmp->name);
}

// The views every design draws alike from its three responses.
std::optional<ResponsePlot> FrequencyView(const ViewHeading& heading,
                                          const DesignResponses& responses,
                                          PlotView view) {
  if (view == PlotView::kPhase) return LayOutPhaseView(heading, responses);
  if (view == PlotView::kDelay) return LayOutDelayView(heading, responses);
  // Empty for magnitude, step and noise, which tells ClassicViewPlot to go on to its own cases.
  return std::nullopt;
}

// A null pointer stands for a step response that could not be had. CascadeViewPlot passes
// addresses of members, so the fault arises on the classic path alone.
std::variant<ResponsePlot, ViewFault> StepView(const ViewHeading& heading,
                                               const StepResponse* ideal,
                                               const StepResponse* chosen) {
  if (!ideal || !chosen) {
    return ViewFault{"the step response cannot be computed"};
  }
  return LayOutStepView(heading, *ideal, *chosen);
}

}  // namespace

std::variant<ResponsePlot, ViewFault> ClassicViewPlot(
    const DesignReport& report, PlotView view) {
  const DesignRequest& request = report.design.request;
  const int order = static_cast<int>(request.order);
  // Settled before the analysis is unpacked, because LayOutResponsePlot takes the whole variant, a
  // fault included; the views below turn a fault into a ViewFault.
  if (view == PlotView::kMagnitude) {
    std::optional<std::string> opAmpLine;
    // Stays empty for an op-amp other than the classic one. For the classic one it gives the
    // noise, or kNoOpAmpTableText when the report has no part data for it.
    if (report.opAmp && report.opAmp->name == kClassicOpAmp) {
      opAmpLine = report.opAmp->part
                      ? OpAmpNoiseText(report.opAmp->name, report.opAmp->noise)
                      : std::string(kNoOpAmpTableText);
    }
    return LayOutResponsePlot(order, request.cutoffHz, report.analysis,
                              std::nullopt, opAmpLine);
  }
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    return ViewFault{std::get<AnalysisFault>(report.analysis).reason};
  }
  // Restates the classic request as a Butterworth high-pass cascade of the same order, so that
  // HeadingOf words both kinds of design alike.
  const ViewHeading heading =
      HeadingOf({{FilterFamily::kButterworth, order, std::nullopt},
                 FilterKind::kHighPass,
                 request.cutoffHz,
                 request.tolerancePercent});
  const DesignResponses responses{
      analysis->ideal, analysis->chosen, analysis->chosenWithOpAmp,
      analysis->summary.opAmp.opAmp.gainBandwidthHz};
  if (auto plot = FrequencyView(heading, responses, view)) return *plot;
  if (view == PlotView::kStep) {
    // Named locals, since StepView receives pointers into these optionals and they must live until
    // it returns.
    const auto ideal = StepResponseOf(analysis->ideal.Transfer());
    const auto chosen = StepResponseOf(analysis->chosen.Transfer());
    return StepView(heading, ideal ? &*ideal : nullptr,
                    chosen ? &*chosen : nullptr);
  }
  return NoiseView(heading, report.opAmp);
}

std::variant<ResponsePlot, ViewFault> CascadeViewPlot(
    const CascadeReport& report, PlotView view) {
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    return ViewFault{std::get<AnalysisFault>(report.analysis).reason};
  }
  const ViewHeading heading = HeadingOf(report.request);
  const DesignResponses responses{
      analysis->idealResponse, analysis->chosenResponse,
      analysis->chosenWithOpAmp, analysis->opAmp.opAmp.gainBandwidthHz};
  switch (view) {
    case PlotView::kMagnitude: {
      std::optional<std::string> opAmpLine;
      // A cascade's noise reaches millivolts: with its prefix it keeps to
      // the panel's column, where the classic screen's microvolts would not.
      if (report.opAmp) {
        opAmpLine = report.opAmp->name + " " +
                    EngineeringText(report.opAmp->noise.totalVoltsRms, 4, "V");
      }
      return LayOutMagnitudeView(
          heading, responses,
          {analysis->ideal.f3dbHz, analysis->ideal.f3dbErrorPercent,
           analysis->chosen.f3dbHz, analysis->chosen.f3dbErrorPercent,
           analysis->spread ? &*analysis->spread : nullptr, analysis->opAmp,
           std::nullopt, opAmpLine});
    }
    case PlotView::kStep:
      return StepView(heading, &analysis->idealStep, &analysis->chosenStep);
    case PlotView::kNoise:
      return NoiseView(heading, report.opAmp);
    case PlotView::kPhase:
    case PlotView::kDelay:
      break;
  }
  // Phase and delay alone break out of the switch, and FrequencyView has a plot for both, so the
  // optional holds a value here. A new view must return from a case of its own.
  return *FrequencyView(heading, responses, view);
}

}  // namespace kelvanor
