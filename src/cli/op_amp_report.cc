/*
 * Settles which op-amp a design uses and works out what that part does there. ResolveOpAmp turns
 * the request and the loaded table into an OpAmpInUse; OpAmpReportOf takes that with the design
 * and fills a report with stage requirements, noise, sensitivities, warnings and notes. A resolved
 * part's gain-bandwidth is not read from OpAmpInUse for the noise model or the stage sections: it
 * has to be in the settings by the time OpAmpReportOf is called. Both steps take their frequency
 * limits from NoiseBand and BandTopHz, so a change there moves the suggestion and the report
 * alike.
 */
#include "cli/op_amp_report.h"

#include <cmath>
#include <numbers>

#include "analysis/circuit_parts.h"
#include "analysis/engineering_text.h"

namespace kelvanor {
namespace {

constexpr int kDigits = 3;

std::string Hertz(double hertz) { return FrequencyText(hertz, kDigits); }

// Rounds to thousandths of a volt per microsecond: 512345 V/s becomes 0.512345, then 512
// thousandths, and shows as 0.512 V/us. Anything under 500 V/s shows as zero.
std::string SlewText(double voltsPerSecond) {
  return ShortestText(std::round(voltsPerSecond / 1e6 * 1000) / 1000) + " V/us";
}

// Rounds to hundredths, so 2.375 shows as 2.38; the callers add the unit.
std::string VoltsText(double volts) {
  return ShortestText(std::round(volts * 100) / 100);
}

// The band the noise is integrated over: the one asked for, or the default.
std::pair<double, double> NoiseBand(const OpAmpRequest& request,
                                    const OpAmpDesign& design) {
  // A requested band is taken as it stands; the design's cutoff and upper edge matter only to the
  // default.
  if (request.noiseBandHz) return *request.noiseBandHz;
  return DefaultNoiseBandHz(design.highPass, design.cutoffHz,
                            design.upperEdgeHz);
}

// The top of the band an op-amp must carry the swing to: 2 x the cutoff
// of a low-pass, the top of the noise band for a high-pass (the band in
// use, which the default's narrowing may move above the cutoff).
double BandTopHz(const OpAmpRequest& request, const OpAmpDesign& design) {
  // The low-pass limit rests on the requested cutoff, not the analysed one: a request for 1 kHz
  // gives 2 kHz whatever the chosen parts do.
  if (!design.highPass) return 2 * design.requestedCutoffHz;
  return NoiseBand(request, design).second;
}

// Gives none both when the table did not load and when it lacks the part, so a design that names
// no op-amp still works without a usable table.
std::optional<OpAmpPart> ClassicPart(const LoadedOpAmpTable& table) {
  if (const auto* loaded = std::get_if<OpAmpTable>(&table)) {
    if (const OpAmpPart* part = loaded->Find(kClassicOpAmp)) return *part;
  }
  return std::nullopt;
}

// Gives one note at most. The cases run from knowing least to knowing most, and each return keeps
// a later, milder note from joining it.
std::vector<std::string> Notes(const OpAmpReport& report) {
  if (!report.part) {
    return {"the op-amp's noise is not known: only the resistors' is counted"};
  }
  const OpAmpPart& part = *report.part;
  const bool en = part.voltageNoiseVoltsPerRootHz.has_value();
  const bool in = part.currentNoiseAmpsPerRootHz.has_value();
  if (!en && !in) {
    return {part.name +
            "'s data sheet prints no noise figures: only the "
            "resistors' noise is counted"};
  }
  // Exactly one figure is missing here, so having the voltage noise means that the current noise
  // is the one to name.
  if (!en || !in) {
    return {part.name + "'s data sheet prints no " +
            (en ? "current" : "voltage") + " noise: it is left out"};
  }
  return {};
}

// Reads the finished fields of the report, so part, supply, swing, band top, full-power bandwidth
// and stages must be set before the call. Without a part there is nothing to compare and the list
// stays empty.
std::vector<std::string> Warnings(const OpAmpReport& report) {
  std::vector<std::string> warnings;
  if (!report.part) return warnings;
  const OpAmpPart& part = *report.part;
  // The request gives the supply per rail while the part's limits are for the whole span: +-15 V
  // is compared as 30 V, and the limits are halved again for the message. A span equal to either
  // limit passes.
  const double span = 2 * report.supplyVolts;
  if (span < part.supplyMinVolts || span > part.supplyMaxVolts) {
    warnings.push_back("the supply +-" + VoltsText(report.supplyVolts) +
                       " V is outside " + part.name + "'s range of +-" +
                       VoltsText(part.supplyMinVolts / 2) + " to +-" +
                       VoltsText(part.supplyMaxVolts / 2) + " V");
  }
  if (report.fullPowerBandwidthHz &&
      *report.fullPowerBandwidthHz < report.bandTopHz) {
    warnings.push_back(part.name + "'s full-power bandwidth at " +
                       VoltsText(report.swingVoltsPeak) + " V peak, " +
                       Hertz(*report.fullPowerBandwidthHz) +
                       ", is below the band's top, " + Hertz(report.bandTopHz));
  }
  // One shortfall is enough for a warning, which then shows both figures of the stage and of the
  // part. A part that exactly meets a stage passes.
  for (const StageRequirement& stage : report.stages) {
    if (part.gainBandwidthHz < stage.gainBandwidthHz ||
        part.slewRateVoltsPerSecond < stage.slewRateVoltsPerSecond) {
      warnings.push_back(
          stage.opAmp + " asks for " + Hertz(stage.gainBandwidthHz) +
          " of gain-bandwidth and " + SlewText(stage.slewRateVoltsPerSecond) +
          "; " + part.name + " has " + Hertz(part.gainBandwidthHz) + " and " +
          SlewText(part.slewRateVoltsPerSecond));
    }
  }
  return warnings;
}

}  // namespace

// The fields are filled by position, so the order must follow OpAmpDesign's declaration: parts,
// high-pass flag, requested cutoff, analysed cutoff, upper edge.
OpAmpDesign ClassicOpAmpDesign(const DesignParts& parts,
                               const DesignAnalysis& analysis) {
  return {CascadeOf(parts.chosen), true, parts.cutoffHz,
          analysis.summary.chosen.f3dbHz, analysis.summary.opAmp.upperF3dbHz};
}

std::variant<OpAmpInUse, OpAmpFault> ResolveOpAmp(const OpAmpRequest& request,
                                                  const LoadedOpAmpTable& table,
                                                  const OpAmpDesign& design) {
  // With no name asked for, a table that failed to load is no fault: --gbw alone leaves the part
  // empty, and otherwise the classic part is used if it can be found.
  if (!request.name) {
    if (request.gainBandwidthGiven) return OpAmpInUse{};
    return OpAmpInUse{ClassicPart(table), {}};
  }
  if (const auto* fault = std::get_if<AnalysisFault>(&table)) {
    return OpAmpFault{"the op-amp table cannot be used: " + fault->reason};
  }
  const OpAmpTable& loaded = std::get<OpAmpTable>(table);
  if (*request.name != kSuggestOpAmp) {
    const OpAmpPart* part = loaded.Find(*request.name);
    if (part == nullptr) {
      return OpAmpFault{"no op-amp " + *request.name + " in " +
                        std::string(kOpAmpTableFile)};
    }
    return OpAmpInUse{*part, {}};
  }
  // Only a request for a suggestion comes this far, and only this path looks at the design; a
  // named part is returned whether or not it suits the stages.
  const CascadeParts& cascade = design.chosen;
  const auto requirements = StageRequirements(cascade, request.swingVoltsPeak,
                                              BandTopHz(request, design));
  if (const auto* fault = std::get_if<AnalysisFault>(&requirements)) {
    return OpAmpFault{fault->reason};
  }
  const auto band = NoiseBand(request, design);
  const std::vector<OpAmpSuggestion> suggestions = SuggestOpAmps(
      loaded, cascade, std::get<std::vector<StageRequirement>>(requirements),
      2 * request.supplyVolts, band.first, band.second);
  if (suggestions.empty()) {
    return OpAmpFault{"no op-amp of " + std::string(kOpAmpTableFile) +
                      " meets every stage at +-" +
                      VoltsText(request.supplyVolts) + " V"};
  }
  // The first suggestion becomes the part in use and also heads the list of names, so the list
  // holds the choice as well as its alternatives.
  OpAmpInUse inUse{*suggestions.front().part, {}};
  for (const OpAmpSuggestion& suggestion : suggestions) {
    inUse.suggested.push_back(suggestion.part->name);
  }
  return inUse;
}

std::variant<OpAmpReport, AnalysisFault> OpAmpReportOf(
    const OpAmpInUse& inUse, const OpAmpRequest& request,
    const OpAmpDesign& design, const AnalysisSettings& settings) {
  OpAmpReport report;
  report.part = inUse.part;
  report.name =
      inUse.part
          ? inUse.part->name
          : std::string(request.gainBandwidthGiven ? "custom" : kClassicOpAmp);
  report.suggested = inUse.suggested;
  report.supplyVolts = request.supplyVolts;
  report.swingVoltsPeak = request.swingVoltsPeak;
  report.bandTopHz = BandTopHz(request, design);
  if (inUse.part) {
    // For example, 13 V/us at a 10 V peak gives 13e6 / (2 pi x 10), about 207 kHz.
    report.fullPowerBandwidthHz =
        inUse.part->slewRateVoltsPerSecond /
        (2 * std::numbers::pi * request.swingVoltsPeak);
  }
  const CascadeParts& cascade = design.chosen;
  auto stages =
      StageRequirements(cascade, request.swingVoltsPeak, report.bandTopHz);
  if (auto* fault = std::get_if<AnalysisFault>(&stages)) return *fault;
  report.stages = std::move(std::get<std::vector<StageRequirement>>(stages));
  // One entry is added for each section in the cascade's order, so an index here is the section's
  // index.
  for (const SectionParts& section : cascade) {
    report.stageSections.push_back(StageSectionWith(section, settings.opAmp));
  }

  // Starts from the op-amp in the settings with no noise of its own. A part adds its two noise
  // figures and nothing else, which keeps the noise on the same gain-bandwidth as the stage
  // sections above.
  StageOpAmp model{settings.opAmp, 0, 0};
  if (inUse.part) {
    const StageOpAmp figures = StageOpAmpOf(*inUse.part);
    model.voltageNoiseVoltsPerRootHz = figures.voltageNoiseVoltsPerRootHz;
    model.currentNoiseAmpsPerRootHz = figures.currentNoiseAmpsPerRootHz;
  }
  report.cascade = cascade;
  report.model = model;
  const auto noise = CascadeNoise::Of(cascade, model);
  if (const auto* fault = std::get_if<AnalysisFault>(&noise)) return *fault;
  const auto band = NoiseBand(request, design);
  auto integral =
      std::get<CascadeNoise>(noise).Integrate(band.first, band.second);
  if (auto* fault = std::get_if<AnalysisFault>(&integral)) return *fault;
  report.noise = std::move(std::get<NoiseIntegral>(integral));

  // Taken at the cutoff the chosen parts really give, not at the requested one.
  auto sensitivities = PartSensitivities(cascade, design.cutoffHz);
  if (auto* fault = std::get_if<AnalysisFault>(&sensitivities)) return *fault;
  report.sensitivities =
      std::move(std::get<std::vector<PartSensitivity>>(sensitivities));
  // These come last because both read the report filled in above.
  report.warnings = Warnings(report);
  report.notes = Notes(report);
  return report;
}

}  // namespace kelvanor
