#include "cli/json_output.h"

#include <array>
#include <optional>

#include "cli/json_writer.h"
#include "cli/part_list.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

// The ratios of kButterworthCheckRatios as the keys of the deviations.
constexpr std::array<const char*, 3> kCheckRatioKeys = {"0.5", "1", "2"};

// The single-precision values of the design are widened exactly.
void WriteNumber(JsonWriter& json, const std::optional<double>& value) {
  if (value) {
    json.Number(*value);
  } else {
    json.Null();
  }
}

void WriteParts(const DesignReport& report, JsonWriter& json) {
  json.Key("parts").BeginArray();
  for (const PartLine& part : PartLines(report)) {
    json.BeginObject();
    json.Key("name").String(part.name);
    json.Key("ideal").Number(part.idealValue);
    json.Key("chosen").Number(part.chosenValue);
    json.Key("unit").String(part.unit);
    json.Key("shown").String(part.shownText);
    json.End();
  }
  json.End();
}

void WriteDeviations(const CircuitSummary& summary, JsonWriter& json) {
  json.Key("butterworth_deviation_db").BeginObject();
  for (std::size_t i = 0; i < kCheckRatioKeys.size(); ++i) {
    json.Key(kCheckRatioKeys[i]).Number(summary.butterworthDeviationDb[i]);
  }
  json.End();
}

void WriteCircuit(std::string_view key, const CircuitSummary& summary,
                  JsonWriter& json) {
  json.Key(key).BeginObject();
  json.Key("f3db_hz").Number(summary.f3dbHz);
  json.Key("error_percent").Number(summary.f3dbErrorPercent);
  json.Key("gain_at_cutoff_db").Number(summary.gainAtCutoffDb);
  WriteDeviations(summary, json);
  json.Key("sections").BeginArray();
  for (const auto& section : summary.sections) {
    json.BeginObject();
    json.Key("f0_hz").Number(section.f0Hz);
    WriteNumber(json.Key("q"), section.q);
    json.End();
  }
  json.End().End();
}

void WriteSpread(const std::optional<ToleranceSpread>& spread,
                 JsonWriter& json) {
  json.Key("spread");
  if (!spread) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("trials").Integer(spread->trials);
  json.Key("seed").Unsigned(spread->seed);
  json.Key("resistor_tolerance_percent")
      .Number(spread->resistorTolerancePercent);
  json.Key("cap_tolerance_percent").Number(spread->capacitorTolerancePercent);
  json.Key("f3db_hz").BeginObject();
  json.Key("mean").Number(spread->meanHz);
  json.Key("p2_5").Number(spread->p2_5Hz);
  json.Key("p97_5").Number(spread->p97_5Hz);
  json.End();
  json.Key("worst_case_hz").BeginObject();
  json.Key("low").Number(spread->worstLowHz);
  json.Key("high").Number(spread->worstHighHz);
  json.End().End();
}

void WriteOpAmp(const OpAmpLimits& limits, JsonWriter& json) {
  json.Key("opamp").BeginObject();
  json.Key("gbw_hz").Number(limits.opAmp.gainBandwidthHz);
  json.Key("open_loop_gain").Number(limits.opAmp.openLoopGain);
  WriteNumber(json.Key("lower_f3db_hz"), limits.lowerF3dbHz);
  WriteNumber(json.Key("upper_f3db_hz"), limits.upperF3dbHz);
  WriteNumber(json.Key("passband_decades"), limits.passbandDecades);
  WriteNumber(json.Key("lower_shift_percent"), limits.lowerShiftPercent);
  json.Key("warning");
  if (limits.warning) {
    json.String(*limits.warning);
  } else {
    json.Null();
  }
  json.End();
}

void WriteWindows(std::string_view key, const PartWindows& windows,
                  JsonWriter& json) {
  json.Key(key).BeginObject();
  json.Key("cap_min_farads").Number(windows.capacitorMinFarads);
  json.Key("cap_max_farads").Number(windows.capacitorMaxFarads);
  json.Key("resistor_min_ohms").Number(windows.resistorMinOhms);
  json.Key("resistor_max_ohms").Number(windows.resistorMaxOhms);
  json.End();
}

void WriteFit(const DesignReport& report, JsonWriter& json) {
  json.Key("fit").BeginObject();
  json.Key("method").String(FitWord(report.fit.mode));
  WriteWindows("windows", report.fit.windows, json);
  json.Key("sections").BeginArray();
  for (const SectionChoice& choice : report.sections) {
    json.BeginObject();
    json.Key("worst_deviation_db").Number(choice.worstDeviationDb);
    json.Key("f0_error_percent").Number(choice.f0ErrorPercent);
    WriteWindows("windows_used", choice.windowsUsed, json);
    json.Key("widenings").BeginArray();
    for (const std::string& widening : choice.widenings) {
      json.String(widening);
    }
    json.End().End();
  }
  json.End();
  json.Key("warning");
  if (report.fitWarning) {
    json.String(*report.fitWarning);
  } else {
    json.Null();
  }
  json.End();
}

// The members of the design's object, into an object already begun (a
// batch record has the line number first).
void WriteReportMembers(const DesignReport& report, JsonWriter& json) {
  const FilterDesign& design = report.design;
  const DesignRequest& request = design.request;
  json.Key("order").Integer(static_cast<int>(request.order));
  json.Key("cutoff_hz").Number(request.cutoffHz);
  json.Key("tolerance_percent").Number(request.tolerancePercent);
  json.Key("resistor_series")
      .String(ResistorSeriesName(request.tolerancePercent));
  json.Key("capacitor_series").String(kCapacitorSeriesName);
  json.Key("resistor_file").String(design.resistorFile);
  json.Key("capacitor_file").String(design.capacitorFile);
  WriteFit(report, json);
  WriteParts(report, json);
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    json.Key("analysis_error")
        .String(std::get<AnalysisFault>(report.analysis).reason);
    return;
  }
  const DesignSummary& summary = analysis->summary;
  json.Key("response").BeginObject();
  WriteCircuit("ideal", summary.ideal, json);
  WriteCircuit("chosen", summary.chosen, json);
  json.End();
  json.Key("error_percent").Number(summary.chosen.f3dbErrorPercent);
  WriteDeviations(summary.chosen, json);
  WriteSpread(analysis->spread, json);
  WriteOpAmp(summary.opAmp, json);
}

constexpr int kDesignIndentBlanks = 2;

}  // namespace

std::string DesignJson(const DesignReport& report) {
  std::string text;
  JsonWriter json(text, kDesignIndentBlanks);
  json.BeginObject();
  WriteReportMembers(report, json);
  json.End();
  return text;
}

JsonLinesWriter::JsonLinesWriter(std::ostream& out) : out_(out) {}

void JsonLinesWriter::Design(std::uint64_t lineNumber,
                             const DesignReport& report) {
  line_.clear();
  JsonWriter json(line_);
  json.BeginObject();
  json.Key("line").Unsigned(lineNumber);
  WriteReportMembers(report, json);
  json.End();
  line_ += '\n';
  out_ << line_;
}

void JsonLinesWriter::Error(std::uint64_t lineNumber, std::string_view reason) {
  line_.clear();
  JsonWriter json(line_);
  json.BeginObject();
  json.Key("line").Unsigned(lineNumber);
  json.Key("error").String(reason);
  json.End();
  line_ += '\n';
  out_ << line_;
}

}  // namespace kelvanor
