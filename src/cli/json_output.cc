#include "cli/json_output.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "cli/part_list.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

// nlohmann writes a double as the shortest text that reads back to the same
// double; the single-precision values of the design are widened exactly.
using Json = nlohmann::ordered_json;

// The ratios of kButterworthCheckRatios as the keys of the deviations.
constexpr std::array<const char*, 3> kCheckRatioKeys = {"0.5", "1", "2"};

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json PartsJson(const FilterDesign& design) {
  Json parts = Json::array();
  for (const PartLine& part : PartLines(design)) {
    parts.push_back({{"name", part.name},
                     {"ideal", double{part.idealValue}},
                     {"chosen", double{part.chosenValue}},
                     {"unit", part.unit},
                     {"shown", part.shownText}});
  }
  return parts;
}

Json DeviationsJson(const CircuitSummary& summary) {
  Json deviations = Json::object();
  for (std::size_t i = 0; i < kCheckRatioKeys.size(); ++i) {
    deviations[kCheckRatioKeys[i]] = summary.butterworthDeviationDb[i];
  }
  return deviations;
}

Json CircuitJson(const CircuitSummary& summary) {
  Json sections = Json::array();
  for (const Section& section : summary.sections) {
    sections.push_back(
        {{"f0_hz", section.f0Hz}, {"q", OptionalNumber(section.q)}});
  }
  return {{"f3db_hz", summary.f3dbHz},
          {"error_percent", summary.f3dbErrorPercent},
          {"gain_at_cutoff_db", summary.gainAtCutoffDb},
          {"butterworth_deviation_db", DeviationsJson(summary)},
          {"sections", sections}};
}

Json SpreadJson(const std::optional<ToleranceSpread>& spread) {
  if (!spread) return nullptr;
  return {{"trials", spread->trials},
          {"seed", spread->seed},
          {"resistor_tolerance_percent", spread->resistorTolerancePercent},
          {"cap_tolerance_percent", spread->capacitorTolerancePercent},
          {"f3db_hz",
           {{"mean", spread->meanHz},
            {"p2_5", spread->p2_5Hz},
            {"p97_5", spread->p97_5Hz}}},
          {"worst_case_hz",
           {{"low", spread->worstLowHz}, {"high", spread->worstHighHz}}}};
}

Json OpAmpJson(const OpAmpLimits& limits) {
  return {{"gbw_hz", limits.opAmp.gainBandwidthHz},
          {"open_loop_gain", limits.opAmp.openLoopGain},
          {"lower_f3db_hz", OptionalNumber(limits.lowerF3dbHz)},
          {"upper_f3db_hz", OptionalNumber(limits.upperF3dbHz)},
          {"passband_decades", OptionalNumber(limits.passbandDecades)},
          {"lower_shift_percent", OptionalNumber(limits.lowerShiftPercent)},
          {"warning", limits.warning ? Json(*limits.warning) : Json(nullptr)}};
}

Json ReportJson(const DesignReport& report) {
  const FilterDesign& design = report.design;
  const DesignRequest& request = design.request;
  Json json = {
      {"order", static_cast<int>(request.order)},
      {"cutoff_hz", double{request.cutoffHz}},
      {"tolerance_percent", double{request.tolerancePercent}},
      {"resistor_series", ResistorSeriesName(request.tolerancePercent)},
      {"capacitor_series", kCapacitorSeriesName},
      {"resistor_file", design.resistorFile},
      {"capacitor_file", design.capacitorFile},
      {"parts", PartsJson(design)},
  };
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    json["analysis_error"] = std::get<AnalysisFault>(report.analysis).reason;
    return json;
  }
  const DesignSummary& summary = analysis->summary;
  json["response"] = {{"ideal", CircuitJson(summary.ideal)},
                      {"chosen", CircuitJson(summary.chosen)}};
  json["error_percent"] = summary.chosen.f3dbErrorPercent;
  json["butterworth_deviation_db"] = DeviationsJson(summary.chosen);
  json["spread"] = SpreadJson(analysis->spread);
  json["opamp"] = OpAmpJson(summary.opAmp);
  return json;
}

// Text the user typed can be any bytes; what is not UTF-8 is written as
// U+FFFD rather than ending the output.
std::string Dump(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string DesignJson(const DesignReport& report, bool indented) {
  return Dump(ReportJson(report), indented ? 2 : -1);
}

std::string BatchDesignJson(std::uint64_t lineNumber,
                            const DesignReport& report) {
  Json record = {{"line", lineNumber}};
  record.update(ReportJson(report));
  return Dump(record, -1);
}

std::string BatchErrorJson(std::uint64_t lineNumber, std::string_view reason) {
  return Dump(Json{{"line", lineNumber}, {"error", reason}}, -1);
}

}  // namespace kelvanor
