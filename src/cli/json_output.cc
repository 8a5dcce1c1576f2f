/*
 * Writes designs and cascades as JSON, either as one indented object or as one line for each batch
 * record. Both forms go through WriteReportMembers or WriteCascadeMembers, which fill an object
 * that the caller has begun and must end, so a member added there appears in both. The smaller
 * writers each add a key with its value to the object that is open. They all work on one
 * JsonWriter, so the order of calls is the order of the members, and each Begin needs its End.
 */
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
  // The caller has just written the key, so something must follow it in either case: a missing
  // value becomes null and the key stays in the object.
  if (value) {
    json.Number(*value);
  } else {
    json.Null();
  }
}

// `shown` comes from the caller so that a batch can keep the texts of its parts from one record to
// the next.
void WriteParts(const DesignReport& report, ShownTextMemo& shown,
                JsonWriter& json) {
  json.Key("parts").BeginArray();
  for (const PartLine& part : PartLines(report)) {
    json.BeginObject();
    json.Key("name").String(part.name);
    json.Key("ideal").Number(part.idealValue);
    json.Key("chosen").Number(part.chosenValue);
    json.Key("unit").String(part.unit);
    json.Key("shown").String(shown.Of(part));
    json.End();
  }
  json.End();
}

void WriteDeviations(const CircuitSummary& summary, JsonWriter& json) {
  json.Key("butterworth_deviation_db").BeginObject();
  // Keys and deviations are paired by index: the first deviation goes under "0.5", the second
  // under "1" and the third under "2". A change to the check ratios needs the same change in
  // kCheckRatioKeys.
  for (std::size_t i = 0; i < kCheckRatioKeys.size(); ++i) {
    json.Key(kCheckRatioKeys[i]).Number(summary.butterworthDeviationDb[i]);
  }
  json.End();
}

// Serves the ideal and the chosen circuit alike, so the two objects have the same members and can
// be compared key by key.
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
  // Closes the sections array and then the circuit's object.
  json.End().End();
}

void WriteSpread(const std::optional<ToleranceSpread>& spread,
                 JsonWriter& json) {
  json.Key("spread");
  // The key is already written, so a design without a spread shows "spread" as null.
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
  // The worst case is kept apart from the percentiles above: those describe the trials, while
  // these are the two extremes, found by the method named next.
  json.Key("worst_case_hz").BeginObject();
  json.Key("low").Number(spread->worstLowHz);
  json.Key("high").Number(spread->worstHighHz);
  json.End();
  json.Key("worst_case_method")
      .String(WorstCaseMethodName(spread->worstCaseMethod));
  json.Key("distribution").String(SpreadDistributionName(spread->distribution));
  json.Key("yield");
  // Yield is null when the spread has none, though the rest of the spread is still written.
  if (const auto& yield = spread->yield) {
    json.BeginObject();
    json.Key("spec_percent").Number(yield->specPercent);
    json.Key("in_spec").Integer(yield->inSpec);
    json.Key("share").Number(yield->share);
    json.Key("low").Number(yield->low);
    json.Key("high").Number(yield->high);
    // Left out when missing, unlike the members that WriteNumber turns into null, so a reader has
    // to test for the key itself.
    if (yield->levelDb) json.Key("level_db").Number(*yield->levelDb);
    json.End();
  } else {
    json.Null();
  }
  json.End();
}

void WriteStrings(std::string_view key, const std::vector<std::string>& texts,
                  JsonWriter& json) {
  json.Key(key).BeginArray();
  for (const std::string& text : texts) json.String(text);
  json.End();
}

// The part in use and what the stages ask of it, into the op-amp's object.
void WritePart(const OpAmpReport& report, JsonWriter& json) {
  json.Key("name").String(report.name);
  // The report can have a name without a part. The members taken from the part's data are then
  // absent, while the supply, the swing and the stages below are still written.
  if (report.part) {
    json.Key("maker").String(report.part->maker);
    json.Key("slew_rate_v_per_s").Number(report.part->slewRateVoltsPerSecond);
    // The noise densities and the input capacitance are optional within a part: one that lacks
    // them shows null here, whereas without a part these keys are missing.
    WriteNumber(json.Key("voltage_noise_v_per_rthz"),
                report.part->voltageNoiseVoltsPerRootHz);
    WriteNumber(json.Key("current_noise_a_per_rthz"),
                report.part->currentNoiseAmpsPerRootHz);
    WriteNumber(json.Key("input_capacitance_farads"),
                report.part->inputCapacitanceFarads);
  }
  json.Key("supply_volts").Number(report.supplyVolts);
  json.Key("swing_volts_peak").Number(report.swingVoltsPeak);
  WriteNumber(json.Key("full_power_bandwidth_hz"), report.fullPowerBandwidthHz);
  json.Key("band_top_hz").Number(report.bandTopHz);
  json.Key("stages").BeginArray();
  // `stages` and `stageSections` run in parallel, so stageSections needs an entry, possibly an
  // empty one, for every stage.
  for (std::size_t i = 0; i < report.stages.size(); ++i) {
    const StageRequirement& stage = report.stages[i];
    const auto& section = report.stageSections[i];
    json.BeginObject();
    json.Key("name").String(stage.opAmp);
    json.Key("required_gbw_hz").Number(stage.gainBandwidthHz);
    json.Key("required_slew_rate_v_per_s").Number(stage.slewRateVoltsPerSecond);
    json.Key("peak_gain").Number(stage.peakGain);
    // The wrapping in std::optional gives both arms a common type. A stage without a section gets
    // null for both f0 and Q, and a section without a Q gets null for the Q alone.
    WriteNumber(json.Key("f0_hz"),
                section ? std::optional(section->f0Hz) : std::nullopt);
    WriteNumber(json.Key("q"), section ? section->q : std::nullopt);
    json.End();
  }
  json.End();
  WriteStrings("suggested", report.suggested, json);
  WriteStrings("warnings", report.warnings, json);
  WriteStrings("notes", report.notes, json);
}

void WriteNoise(const NoiseIntegral& noise, JsonWriter& json) {
  json.Key("noise").BeginObject();
  // The band is an array of two numbers, the low end first, and not an object with keys.
  json.Key("band_hz").BeginArray().Number(noise.lowHz).Number(noise.highHz);
  json.End();
  json.Key("total_volts_rms").Number(noise.totalVoltsRms);
  json.Key("dominant").String(noise.dominant);
  json.Key("contributions").BeginArray();
  for (const NoiseContribution& part : noise.contributions) {
    json.BeginObject();
    json.Key("part").String(part.part);
    json.Key("volts_rms").Number(part.voltsRms);
    json.Key("share").Number(part.share);
    json.End();
  }
  json.End().End();
}

// Each entry holds the part's effect on the cutoff of the whole circuit and on f0 and Q; the Q is
// null where it has no value.
void WriteSensitivities(const std::vector<PartSensitivity>& sensitivities,
                        JsonWriter& json) {
  json.Key("sensitivity").BeginArray();
  for (const PartSensitivity& part : sensitivities) {
    json.BeginObject();
    json.Key("part").String(part.part);
    json.Key("cutoff").Number(part.cutoff);
    json.Key("f0").Number(part.f0);
    WriteNumber(json.Key("q"), part.q);
    json.End();
  }
  json.End();
}

// The noise and the sensitivities, when the design has them.
void WriteOpAmpEffects(const std::optional<OpAmpReport>& report,
                       JsonWriter& json) {
  // Without an op-amp report both keys are left out rather than set to null, so their presence
  // tells that the design asked for an op-amp.
  if (!report) return;
  WriteNoise(report->noise, json);
  WriteSensitivities(report->sensitivities, json);
}

void WriteOpAmp(const OpAmpLimits& limits,
                const std::optional<OpAmpReport>& report, JsonWriter& json) {
  json.Key("opamp").BeginObject();
  // The part's members go into the same object as the limits below. "opamp" is therefore written
  // even when no part was asked for, and then holds the limits alone.
  if (report) WritePart(*report, json);
  // Taken from the limits and not from the report, so these are the values the analysis worked
  // with, whether they came from the settings or from a part.
  json.Key("gbw_hz").Number(limits.opAmp.gainBandwidthHz);
  json.Key("open_loop_gain").Number(limits.opAmp.openLoopGain);
  WriteNumber(json.Key("lower_f3db_hz"), limits.lowerF3dbHz);
  WriteNumber(json.Key("upper_f3db_hz"), limits.upperF3dbHz);
  WriteNumber(json.Key("passband_decades"), limits.passbandDecades);
  WriteNumber(json.Key("lower_shift_percent"), limits.lowerShiftPercent);
  WriteNumber(json.Key("upper_shift_percent"), limits.upperShiftPercent);
  json.Key("warning");
  if (limits.warning) {
    json.String(*limits.warning);
  } else {
    json.Null();
  }
  json.End();
}

// One shape for the windows asked for and the windows a section ended up with, told apart by
// `key`.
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
  // These are the windows of the request. Those a section really used stand in its own entry as
  // "windows_used", with the widenings that led there.
  WriteWindows("windows", report.fit.windows, json);
  json.Key("sections").BeginArray();
  // The nearest fit makes no section choices, so its array is empty.
  for (const SectionChoice& choice : report.sections) {
    json.BeginObject();
    json.Key("worst_deviation_db").Number(choice.worstDeviationDb);
    json.Key("f0_error_percent").Number(choice.f0ErrorPercent);
    WriteWindows("windows_used", choice.windowsUsed, json);
    json.Key("widenings").BeginArray();
    for (const std::string& widening : choice.widenings) {
      json.String(widening);
    }
    // Closes the widenings and then this section's object.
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
void WriteReportMembers(const DesignReport& report, ShownTextMemo& shown,
                        JsonWriter& json) {
  const FilterDesign& design = report.design;
  const DesignRequest& request = design.request;
  // The order is an enumeration in the request, and its numeric value is what the output shows.
  json.Key("order").Integer(static_cast<int>(request.order));
  json.Key("cutoff_hz").Number(request.cutoffHz);
  json.Key("tolerance_percent").Number(request.tolerancePercent);
  json.Key("resistor_series")
      .String(ResistorSeriesName(request.tolerancePercent));
  json.Key("capacitor_series").String(kCapacitorSeriesName);
  json.Key("resistor_file").String(design.resistorFile);
  json.Key("capacitor_file").String(design.capacitorFile);
  WriteFit(report, json);
  WriteParts(report, shown, json);
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  // Ends the members early: the fit and the parts are still shown, "analysis_error" gives the
  // reason, and the response and all that follows it are left out. The caller still closes the
  // object.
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
  // Repeats the error and the deviations of the chosen circuit at the top level, where they can be
  // read without going through "response".
  json.Key("error_percent").Number(summary.chosen.f3dbErrorPercent);
  WriteDeviations(summary.chosen, json);
  WriteSpread(analysis->spread, json);
  WriteOpAmp(summary.opAmp, report.opAmp, json);
  WriteOpAmpEffects(report.opAmp, json);
}

// Used for the output of a single design or cascade. Batch lines are written without it.
constexpr int kDesignIndentBlanks = 2;

// The counterpart of WriteParts for lines already made. It takes the sold text of each part
// directly and needs no memo.
void WritePartLines(const std::vector<PartLine>& parts, JsonWriter& json) {
  json.Key("parts").BeginArray();
  for (const PartLine& part : parts) {
    json.BeginObject();
    json.Key("name").String(part.name);
    json.Key("ideal").Number(part.idealValue);
    json.Key("chosen").Number(part.chosenValue);
    json.Key("unit").String(part.unit);
    json.Key("shown").String(SoldText(part));
    json.End();
  }
  json.End();
}

// Takes a target from the synthesis as well as the f0 and Q that real parts give, so both appear
// in the same form. A section without a Q shows null.
void WriteTarget(std::string_view key, const SectionTarget& target,
                 JsonWriter& json) {
  json.Key(key).BeginObject();
  json.Key("f0_hz").Number(target.f0Hz);
  WriteNumber(json.Key("q"), target.q);
  json.End();
}

void WriteCascadeSections(const CascadeReport& report, JsonWriter& json) {
  const CascadeParts& chosen = report.fitted.chosen;
  const std::vector<SectionPartNames> names = PartNames(chosen);
  json.Key("sections").BeginArray();
  // The chosen sections, their names, the targets and the fit's choices are all read with the same
  // index, so these lists must keep the same order and length.
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const SectionChoice& choice = report.fitted.sections[i];
    json.BeginObject();
    json.Key("kind").String(SectionKindKey(chosen[i].kind));
    WriteTarget("target", report.targets[i], json);
    // Worked out from the chosen parts, so it shows what the section really does beside the target
    // above.
    WriteTarget("chosen", SectionOf(chosen[i]), json);
    json.Key("parts").BeginArray();
    // Lists names only, in the order shaping resistors, feedback, shaping capacitors. The kind of
    // the section sets how many of the name slots are in use, and the values are found under the
    // same names in the top-level "parts".
    for (int k = 0; k < ShapingResistorCount(chosen[i].kind); ++k) {
      json.String(names[i].resistors[k]);
    }
    json.String(names[i].feedback);
    for (int k = 0; k < ShapingCapacitorCount(chosen[i].kind); ++k) {
      json.String(names[i].capacitors[k]);
    }
    json.End();
    json.Key("opamp").String(names[i].opAmp);
    json.Key("worst_deviation_db").Number(choice.worstDeviationDb);
    WriteWindows("windows_used", choice.windowsUsed, json);
    json.End();
  }
  json.End();
}

// Holds two errors, one for the cutoff as the cascade defines it and one for the -3 dB frequency,
// since the two need not be the same point of the response.
void WriteCascadeSummary(std::string_view key, const CascadeSummary& summary,
                         JsonWriter& json) {
  json.Key(key).BeginObject();
  json.Key("cutoff_hz").Number(summary.cutoffHz);
  json.Key("cutoff_error_percent").Number(summary.cutoffErrorPercent);
  json.Key("f3db_hz").Number(summary.f3dbHz);
  json.Key("error_percent").Number(summary.f3dbErrorPercent);
  json.Key("family_deviation_db").BeginObject();
  // The same three ratios as for a single design, but the deviation here is from the cascade's own
  // family.
  for (std::size_t i = 0; i < kCheckRatioKeys.size(); ++i) {
    json.Key(kCheckRatioKeys[i]).Number(summary.deviationDb[i]);
  }
  json.End();
  // Null where the summary has no ripple, so the key is there for every family.
  WriteNumber(json.Key("ripple_db"), summary.rippleDb);
  json.Key("step").BeginObject();
  json.Key("overshoot_percent").Number(summary.step.overshootPercent);
  json.Key("settling_time_s").Number(summary.step.settlingTimeS);
  json.End();
  json.Key("sections").BeginArray();
  for (const SectionTarget& section : summary.sections) {
    json.BeginObject();
    json.Key("f0_hz").Number(section.f0Hz);
    WriteNumber(json.Key("q"), section.q);
    json.End();
  }
  json.End().End();
}

// The members of a cascade's object, into an object already begun.
void WriteCascadeMembers(const CascadeReport& report, JsonWriter& json) {
  const CascadeRequest& request = report.request;
  json.Key("order").Integer(request.shape.order);
  json.Key("kind").String(KindName(request.kind));
  json.Key("family").String(FamilyName(request.shape.family));
  // The ripple that was asked for, null for a shape without one; the ripple reached is in the
  // summaries below.
  WriteNumber(json.Key("ripple_db"), request.shape.rippleDb);
  json.Key("cutoff_hz").Number(request.cutoffHz);
  json.Key("tolerance_percent").Number(request.tolerancePercent);
  json.Key("resistor_series")
      .String(ResistorSeriesName(request.tolerancePercent));
  json.Key("capacitor_series").String(kCapacitorSeriesName);
  json.Key("resistor_file").String(report.resistorFile);
  json.Key("capacitor_file").String(report.capacitorFile);
  json.Key("fit").BeginObject();
  json.Key("method").String(FitWord(report.fit.mode));
  WriteWindows("windows", report.fit.windows, json);
  // A cascade gathers its fit warnings in one array, empty when there are none, where a single
  // design has one "warning" that may be null.
  json.Key("warnings").BeginArray();
  for (const std::string& warning : report.fitted.warnings) {
    json.String(warning);
  }
  json.End().End();
  WriteCascadeSections(report, json);
  // Ideal and chosen parts are joined into one list for the whole cascade and follow the sections
  // that name them.
  WritePartLines(CascadePartLines(report.fitted.ideal, report.fitted.chosen),
                 json);
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  // As for a single design, a failed analysis leaves the request, the fit and the parts in place
  // and puts the reason where the response would be.
  if (analysis == nullptr) {
    json.Key("analysis_error")
        .String(std::get<AnalysisFault>(report.analysis).reason);
  } else {
    json.Key("response").BeginObject();
    WriteCascadeSummary("ideal", analysis->ideal, json);
    WriteCascadeSummary("chosen", analysis->chosen, json);
    json.End();
    WriteSpread(analysis->spread, json);
    WriteOpAmp(analysis->opAmp, report.opAmp, json);
    WriteOpAmpEffects(report.opAmp, json);
  }
}

}  // namespace

// The writer appends to `text`, which is complete only after the last End. No line end is added;
// CascadeOutput does that.
std::string CascadeJson(const CascadeReport& report) {
  std::string text;
  JsonWriter json(text, kDesignIndentBlanks);
  json.BeginObject();
  WriteCascadeMembers(report, json);
  json.End();
  return text;
}

std::string DesignJson(const DesignReport& report) {
  std::string text;
  JsonWriter json(text, kDesignIndentBlanks);
  // The memo lives for this one design, whereas JsonLinesWriter keeps its own across records.
  ShownTextMemo shown;
  json.BeginObject();
  WriteReportMembers(report, shown, json);
  json.End();
  return text;
}

// Keeps a reference to the stream, which must therefore outlive the writer.
JsonLinesWriter::JsonLinesWriter(std::ostream& out) : out_(out) {}

template <typename Members>
void JsonLinesWriter::WriteLine(std::uint64_t lineNumber,
                                Members writeMembers) {
  // The buffer is a member that is emptied and filled again for each record, so its storage can be
  // used again from line to line.
  line_.clear();
  JsonWriter json(line_);
  json.BeginObject();
  // The line number comes first in every record, whether a design, a cascade or an error, so a
  // reader can match it to its input line.
  json.Key("line").Unsigned(lineNumber);
  writeMembers(json);
  json.End();
  // The record is finished in the buffer before any of it goes to the stream, so an exception
  // while the members are written leaves no half record in the output.
  line_ += '\n';
  out_ << line_;
}

void JsonLinesWriter::Design(std::uint64_t lineNumber,
                             const DesignReport& report) {
  WriteLine(lineNumber, [&](JsonWriter& json) {
    // Passes the writer's own memo, so a part text found for one record can serve the next.
    WriteReportMembers(report, shownTexts_, json);
  });
}

void JsonLinesWriter::Design(std::uint64_t lineNumber,
                             const CascadeReport& report) {
  WriteLine(lineNumber,
            [&](JsonWriter& json) { WriteCascadeMembers(report, json); });
}

// A refused input line still gets a record, with "line" and "error" as its only members, so the
// presence of "error" tells it from a design.
void JsonLinesWriter::Error(std::uint64_t lineNumber, std::string_view reason) {
  WriteLine(lineNumber,
            [&](JsonWriter& json) { json.Key("error").String(reason); });
}

}  // namespace kelvanor
