#include "cli/csv_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "analysis/engineering_text.h"
#include "cli/part_list.h"
#include "fit/sold_value_text.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

constexpr std::array<std::string_view, 26> kBatchColumns = {"line",
                                                            "order",
                                                            "cutoff_hz",
                                                            "tolerance_percent",
                                                            "fit",
                                                            "cap_range",
                                                            "resistor_range",
                                                            "R1",
                                                            "R2",
                                                            "R3",
                                                            "R4",
                                                            "R5",
                                                            "C1",
                                                            "C2",
                                                            "C3",
                                                            "f3db_hz",
                                                            "error_percent",
                                                            "spread_mean_hz",
                                                            "spread_p2_5_hz",
                                                            "spread_p97_5_hz",
                                                            "worst_low_hz",
                                                            "worst_high_hz",
                                                            "upper_f3db_hz",
                                                            "passband_decades",
                                                            "warning",
                                                            "error"};
constexpr int kResponsePointsPerDecade = 50;
constexpr int kResponseDecadesEachSide = 2;
bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// The shortest text that reads back to the same float: parts are single
// precision, and "1.2e-07" says what the file held better than the digits
// of the float widened to a double.
std::string FloatText(float value) {
  std::array<char, 32> text{};
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), written.ptr);
}

// "100 pF..1 µF", "1 kΩ..100 kΩ": a window as --cap-range and
// --resistor-range take it, in the units of the parts.
std::string RangeText(double min, double max, std::string_view unit) {
  return SoldValueText(min, unit) + ".." + SoldValueText(max, unit);
}

std::string CapacitorRange(const PartWindows& windows) {
  return RangeText(windows.capacitorMinFarads, windows.capacitorMaxFarads, "F");
}

std::string ResistorRange(const PartWindows& windows) {
  return RangeText(windows.resistorMinOhms, windows.resistorMaxOhms, "Ω");
}

// A part's value: the float's text for a single-precision part, the
// double's for one of the best fit.
std::string PartValueText(double value) {
  const auto narrowed = static_cast<float>(value);
  return static_cast<double>(narrowed) == value ? FloatText(narrowed)
                                                : ShortestText(value);
}

std::string OptionalText(const std::optional<double>& value) {
  return value ? ShortestText(*value) : std::string();
}

// Of every part its name, ideal, chosen, unit, the value as sold, and the
// fit with its windows.
std::string PartLinesCsv(const std::vector<PartLine>& parts,
                         const FitSettings& fit) {
  std::string csv = CsvRecord({"name", "ideal", "chosen", "unit", "value",
                               "fit", "cap_range", "resistor_range"});
  const std::string fitWord(FitWord(fit.mode));
  const std::string capacitorRange = CapacitorRange(fit.windows);
  const std::string resistorRange = ResistorRange(fit.windows);
  for (const PartLine& part : parts) {
    csv += CsvRecord({part.name, PartValueText(part.idealValue),
                      PartValueText(part.chosenValue), std::string(part.unit),
                      SoldText(part), fitWord, capacitorRange, resistorRange});
  }
  return csv;
}

// The responses at 50 frequencies a decade from 0.01 to 100 times the
// cutoff: magnitude, phase and group delay of each.
std::string ResponseGridCsv(
    double cutoffHz,
    const std::vector<std::pair<std::string, const CircuitResponse*>>&
        responses) {
  std::vector<std::string> header = {"frequency_hz"};
  for (const auto& [name, response] : responses) {
    header.push_back(name + "_magnitude_db");
    header.push_back(name + "_phase_deg");
    header.push_back(name + "_group_delay_s");
  }
  std::string csv = CsvRecord(header);
  const int points = 2 * kResponseDecadesEachSide * kResponsePointsPerDecade;
  for (int k = 0; k <= points; ++k) {
    const double exponent = static_cast<double>(k) / kResponsePointsPerDecade -
                            kResponseDecadesEachSide;
    const double frequencyHz = cutoffHz * std::pow(10.0, exponent);
    std::vector<std::string> fields = {ShortestText(frequencyHz)};
    for (const auto& [name, response] : responses) {
      const auto point = response->At(frequencyHz);
      fields.push_back(point ? ShortestText(point->magnitudeDb) : "");
      fields.push_back(point ? ShortestText(point->phaseDegrees) : "");
      fields.push_back(OptionalText(response->GroupDelaySeconds(frequencyHz)));
    }
    csv += CsvRecord(fields);
  }
  return csv;
}

}  // namespace

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    if (!NeedsQuotes(fields[i])) {
      record += fields[i];
      continue;
    }
    record += '"';
    for (char c : fields[i]) record += c == '"' ? "\"\"" : std::string(1, c);
    record += '"';
  }
  return record + "\n";
}

std::string PartsCsv(const DesignReport& report) {
  return PartLinesCsv(PartLines(report), report.fit);
}

std::string ResponseCsv(const DesignReport& report) {
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) return {};
  return ResponseGridCsv(report.design.request.cutoffHz,
                         {{"ideal", &analysis->ideal},
                          {"chosen", &analysis->chosen},
                          {"opamp", &analysis->chosenWithOpAmp}});
}

std::string CascadePartsCsv(const CascadeReport& report) {
  return PartLinesCsv(
      CascadePartLines(report.fitted.ideal, report.fitted.chosen), report.fit);
}

std::string CascadeResponseCsv(const CascadeReport& report) {
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  if (analysis == nullptr) return {};
  return ResponseGridCsv(report.request.cutoffHz,
                         {{"ideal", &analysis->idealResponse},
                          {"chosen", &analysis->chosenResponse},
                          {"opamp", &analysis->chosenWithOpAmp}});
}

std::string NoiseCsv(const OpAmpReport& report) {
  constexpr int kPoints = 200;
  const auto made = CascadeNoise::Of(report.cascade, report.model);
  const auto* noise = std::get_if<CascadeNoise>(&made);
  if (noise == nullptr) return {};
  std::vector<std::string> header = {"frequency_hz", "total_v_per_rthz"};
  header.insert(header.end(), noise->Sources().begin(), noise->Sources().end());
  std::string csv = CsvRecord(header);
  const double low = report.noise.lowHz, high = report.noise.highHz;
  for (int k = 0; k < kPoints; ++k) {
    const double hertz = k + 1 == kPoints
                             ? high
                             : low * std::pow(high / low, k / (kPoints - 1.0));
    const std::vector<double> powers = noise->PowerDensities(hertz);
    double total = 0;
    std::vector<std::string> fields = {ShortestText(hertz), ""};
    for (double power : powers) {
      total += power;
      fields.push_back(ShortestText(std::sqrt(power)));
    }
    fields[1] = ShortestText(std::sqrt(total));
    csv += CsvRecord(fields);
  }
  return csv;
}

std::string BatchCsvHeader() {
  return CsvRecord(
      std::vector<std::string>(kBatchColumns.begin(), kBatchColumns.end()));
}

std::string BatchCsvRecord(std::uint64_t lineNumber,
                           const DesignReport& report) {
  const FilterDesign& design = report.design;
  std::vector<std::string> fields = {
      std::to_string(lineNumber),
      std::to_string(static_cast<int>(design.request.order)),
      FloatText(design.request.cutoffHz),
      FloatText(design.request.tolerancePercent),
      std::string(FitWord(report.fit.mode)),
      CapacitorRange(report.fit.windows),
      ResistorRange(report.fit.windows)};
  const CircuitParts& chosen = report.parts.chosen;
  for (int k = 0; k < 5; ++k) {
    fields.push_back(k < ResistorCount(chosen.order)
                         ? PartValueText(chosen.resistorsOhms[k])
                         : "");
  }
  for (int k = 0; k < 3; ++k) {
    fields.push_back(k < CapacitorCount(chosen.order)
                         ? PartValueText(chosen.capacitorsFarads[k])
                         : "");
  }
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    fields.resize(kBatchColumns.size() - 1);
    fields.push_back(std::get<AnalysisFault>(report.analysis).reason);
    return CsvRecord(fields);
  }
  const DesignSummary& summary = analysis->summary;
  fields.push_back(ShortestText(summary.chosen.f3dbHz));
  fields.push_back(ShortestText(summary.chosen.f3dbErrorPercent));
  const auto& spread = analysis->spread;
  for (const double ToleranceSpread::*figure :
       {&ToleranceSpread::meanHz, &ToleranceSpread::p2_5Hz,
        &ToleranceSpread::p97_5Hz, &ToleranceSpread::worstLowHz,
        &ToleranceSpread::worstHighHz}) {
    fields.push_back(spread ? ShortestText((*spread).*figure) : "");
  }
  fields.push_back(OptionalText(summary.opAmp.upperF3dbHz));
  fields.push_back(OptionalText(summary.opAmp.passbandDecades));
  fields.push_back(summary.opAmp.warning.value_or(""));
  fields.push_back("");
  return CsvRecord(fields);
}

std::string BatchCsvErrorRecord(std::uint64_t lineNumber,
                                std::string_view reason) {
  std::vector<std::string> fields(kBatchColumns.size());
  fields.front() = std::to_string(lineNumber);
  fields.back() = std::string(reason);
  return CsvRecord(fields);
}

}  // namespace kelvanor
