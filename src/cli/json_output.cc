#include "cli/json_output.h"

#include <memory>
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

// Every object is filled in place, member by member, so that a batch
// refills one record line after line: numbers overwrite numbers and texts
// reuse their storage, and the steady state allocates almost nothing.
// (nlohmann's initializer lists copy every value once more.)

void Set(Json& slot, std::string_view text) {
  if (slot.is_string()) {
    slot.get_ref<std::string&>().assign(text);
  } else {
    slot = text;
  }
}

void Set(Json& slot, double value) { slot = value; }

void Set(Json& slot, const std::optional<double>& value) {
  if (value) {
    slot = *value;
  } else {
    slot = nullptr;
  }
}

// `json` as an array of `size` elements, those already there kept.
Json& SizedArray(Json& json, std::size_t size) {
  if (!json.is_array()) json = Json::array();
  json.get_ref<Json::array_t&>().resize(size);
  return json;
}

void FillParts(const DesignReport& report, Json& parts) {
  const std::vector<PartLine> lines = PartLines(report);
  SizedArray(parts, lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Json& json = parts[i];
    Set(json["name"], lines[i].name);
    Set(json["ideal"], lines[i].idealValue);
    Set(json["chosen"], lines[i].chosenValue);
    Set(json["unit"], lines[i].unit);
    Set(json["shown"], lines[i].shownText);
  }
}

void FillDeviations(const CircuitSummary& summary, Json& deviations) {
  for (std::size_t i = 0; i < kCheckRatioKeys.size(); ++i) {
    Set(deviations[kCheckRatioKeys[i]], summary.butterworthDeviationDb[i]);
  }
}

void FillCircuit(const CircuitSummary& summary, Json& json) {
  Set(json["f3db_hz"], summary.f3dbHz);
  Set(json["error_percent"], summary.f3dbErrorPercent);
  Set(json["gain_at_cutoff_db"], summary.gainAtCutoffDb);
  FillDeviations(summary, json["butterworth_deviation_db"]);
  Json& sections = SizedArray(json["sections"], summary.sections.size());
  for (std::size_t i = 0; i < summary.sections.size(); ++i) {
    Set(sections[i]["f0_hz"], summary.sections[i].f0Hz);
    Set(sections[i]["q"], summary.sections[i].q);
  }
}

void FillSpread(const std::optional<ToleranceSpread>& spread, Json& json) {
  if (!spread) {
    json = nullptr;
    return;
  }
  json["trials"] = spread->trials;
  json["seed"] = spread->seed;
  Set(json["resistor_tolerance_percent"], spread->resistorTolerancePercent);
  Set(json["cap_tolerance_percent"], spread->capacitorTolerancePercent);
  Json& f3db = json["f3db_hz"];
  Set(f3db["mean"], spread->meanHz);
  Set(f3db["p2_5"], spread->p2_5Hz);
  Set(f3db["p97_5"], spread->p97_5Hz);
  Json& worst = json["worst_case_hz"];
  Set(worst["low"], spread->worstLowHz);
  Set(worst["high"], spread->worstHighHz);
}

void FillOpAmp(const OpAmpLimits& limits, Json& json) {
  Set(json["gbw_hz"], limits.opAmp.gainBandwidthHz);
  Set(json["open_loop_gain"], limits.opAmp.openLoopGain);
  Set(json["lower_f3db_hz"], limits.lowerF3dbHz);
  Set(json["upper_f3db_hz"], limits.upperF3dbHz);
  Set(json["passband_decades"], limits.passbandDecades);
  Set(json["lower_shift_percent"], limits.lowerShiftPercent);
  if (limits.warning) {
    Set(json["warning"], *limits.warning);
  } else {
    json["warning"] = nullptr;
  }
}

void FillWindows(const PartWindows& windows, Json& json) {
  Set(json["cap_min_farads"], windows.capacitorMinFarads);
  Set(json["cap_max_farads"], windows.capacitorMaxFarads);
  Set(json["resistor_min_ohms"], windows.resistorMinOhms);
  Set(json["resistor_max_ohms"], windows.resistorMaxOhms);
}

void FillFit(const DesignReport& report, Json& json) {
  Set(json["method"], FitWord(report.fit.mode));
  FillWindows(report.fit.windows, json["windows"]);
  Json& sections = SizedArray(json["sections"], report.sections.size());
  for (std::size_t i = 0; i < report.sections.size(); ++i) {
    const SectionChoice& choice = report.sections[i];
    Json& section = sections[i];
    Set(section["worst_deviation_db"], choice.worstDeviationDb);
    Set(section["f0_error_percent"], choice.f0ErrorPercent);
    FillWindows(choice.windowsUsed, section["windows_used"]);
    Json& widenings = SizedArray(section["widenings"], choice.widenings.size());
    for (std::size_t k = 0; k < choice.widenings.size(); ++k) {
      Set(widenings[k], choice.widenings[k]);
    }
  }
  if (report.fitWarning) {
    Set(json["warning"], *report.fitWarning);
  } else {
    json["warning"] = nullptr;
  }
}

// The members that only a design with an analysis has, in their order.
constexpr std::array<const char*, 5> kAnalysisKeys = {
    "response", "error_percent", "butterworth_deviation_db", "spread", "opamp"};
constexpr const char* kAnalysisErrorKey = "analysis_error";

// Fills `json`, empty or holding the record of an earlier design, after any
// members already there (a batch record's line number).
void FillReportJson(const DesignReport& report, Json& json) {
  const FilterDesign& design = report.design;
  const DesignRequest& request = design.request;
  json["order"] = static_cast<int>(request.order);
  Set(json["cutoff_hz"], double{request.cutoffHz});
  Set(json["tolerance_percent"], double{request.tolerancePercent});
  Set(json["resistor_series"], ResistorSeriesName(request.tolerancePercent));
  Set(json["capacitor_series"], kCapacitorSeriesName);
  Set(json["resistor_file"], design.resistorFile);
  Set(json["capacitor_file"], design.capacitorFile);
  FillFit(report, json["fit"]);
  FillParts(report, json["parts"]);
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    for (const char* key : kAnalysisKeys) json.erase(key);
    Set(json[kAnalysisErrorKey],
        std::get<AnalysisFault>(report.analysis).reason);
    return;
  }
  json.erase(kAnalysisErrorKey);
  const DesignSummary& summary = analysis->summary;
  Json& response = json["response"];
  FillCircuit(summary.ideal, response["ideal"]);
  FillCircuit(summary.chosen, response["chosen"]);
  Set(json["error_percent"], summary.chosen.f3dbErrorPercent);
  FillDeviations(summary.chosen, json["butterworth_deviation_db"]);
  FillSpread(analysis->spread, json["spread"]);
  FillOpAmp(summary.opAmp, json["opamp"]);
}

// Text the user typed can be any bytes; what is not UTF-8 is written as
// U+FFFD rather than ending the output.
std::string Dump(const Json& json, int indent) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string DesignJson(const DesignReport& report) {
  Json json;
  FillReportJson(report, json);
  return Dump(json, 2);
}

struct JsonLinesWriter::Record {
  Json json = Json::object();
};

JsonLinesWriter::JsonLinesWriter(std::ostream& out)
    : record_(std::make_unique<Record>()), out_(out) {}

JsonLinesWriter::~JsonLinesWriter() = default;

void JsonLinesWriter::Design(std::uint64_t lineNumber,
                             const DesignReport& report) {
  Json& json = record_->json;
  json["line"] = lineNumber;
  FillReportJson(report, json);
  out_ << Dump(json, -1) << '\n';
}

void JsonLinesWriter::Error(std::uint64_t lineNumber, std::string_view reason) {
  Json record;
  record["line"] = lineNumber;
  record["error"] = reason;
  out_ << Dump(record, -1) << '\n';
}

}  // namespace kelvanor
