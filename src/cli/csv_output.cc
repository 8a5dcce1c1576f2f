/*
 * Renders design and cascade reports as CSV text, returned as strings for the caller to write.
 * Each table's lines go through CsvRecord, which does the quoting and the line ending. The classic
 * designs and the cascades share the builders of part lists and response grids, and differ in the
 * columns and responses they pass in. A batch row is put together from left to right, request,
 * parts, then results, and has one fixed width, so a value that is absent leaves an empty field
 * instead of shifting those after it.
 */
#include "cli/csv_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "analysis/engineering_text.h"
#include "cli/part_list.h"
#include "fit/sold_value_text.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

// A batch's CSV columns: the request and the fit, each part's value (as
// many as a 10th-order cascade has), then the results.
constexpr std::array<std::string_view, 10> kBatchRequestColumns = {
    "line",
    "order",
    "kind",
    "family",
    "ripple_db",
    "cutoff_hz",
    "tolerance_percent",
    "fit",
    "cap_range",
    "resistor_range"};
// Three resistors for every two orders, as a section names at most two and a feedback resistor.
// The multiplication comes first: for order 10, 3 * 10 / 2 = 15 columns.
constexpr int kBatchResistorColumns = 3 * kMaxFilterOrder / 2;
constexpr int kBatchCapacitorColumns = kMaxFilterOrder;
// WithResults pushes its fields in exactly this order, so a column added here needs its push at
// the same place there. "error" must stay last, because the fault records write their reason into
// the final field.
constexpr std::array<std::string_view, 18> kBatchResultColumns = {
    "f3db_hz",
    "error_percent",
    "spread_mean_hz",
    "spread_p2_5_hz",
    "spread_p97_5_hz",
    "worst_low_hz",
    "worst_high_hz",
    "upper_f3db_hz",
    "passband_decades",
    "opamp",
    "noise_volts_rms",
    "chosen_cutoff_hz",
    "cutoff_error_percent",
    "step_overshoot_percent",
    "step_settling_time_s",
    "yield_share",
    "warning",
    "error"};
// The width of every batch record: 10 + 15 + 10 + 18 = 53 fields for a highest order of 10.
constexpr std::size_t kBatchColumnCount =
    kBatchRequestColumns.size() + kBatchResistorColumns +
    kBatchCapacitorColumns + kBatchResultColumns.size();

constexpr int kResponsePointsPerDecade = 50;
constexpr int kResponseDecadesEachSide = 2;
bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// The shortest text that reads back to the same float: parts are single
// precision, and "1.2e-07" says what the file held better than the digits
// of the float widened to a double.
std::string FloatText(float value) {
  // The shortest text of a float takes at most 15 characters, as in "-1.17549435e-38", so the
  // buffer cannot run out and the error code goes unread. to_chars writes no terminating null,
  // hence the string is cut at the returned pointer.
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
  // A double that survives the trip through float unchanged came from a float or is exact in one.
  // The float 0.1 widened is 0.10000000149011612, which passes the test and prints as "0.1"; the
  // double 0.1 fails it and keeps its own digits.
  const auto narrowed = static_cast<float>(value);
  return static_cast<double>(narrowed) == value ? FloatText(narrowed)
                                                : ShortestText(value);
}

std::string OptionalText(const std::optional<double>& value) {
  return value ? ShortestText(*value) : std::string();
}

// Of every part its name, ideal, chosen, unit, the value as sold, and the
// fit with its windows; then, where `extraHeader` names more columns, the
// part's own from `extraOf`.
std::string PartLinesCsv(
    const std::vector<PartLine>& parts, const FitSettings& fit,
    const std::vector<std::string>& extraHeader = {},
    const std::function<std::vector<std::string>(const PartLine&)>& extraOf =
        nullptr) {
  // The names here and the fields built for each part below must keep the same order, and
  // `extraOf` must return one field for each name in `extraHeader`; nothing checks that the counts
  // agree.
  std::vector<std::string> header = {"name",      "ideal",         "chosen",
                                     "unit",      "value",         "fit",
                                     "cap_range", "resistor_range"};
  header.insert(header.end(), extraHeader.begin(), extraHeader.end());
  std::string csv = CsvRecord(header);
  const std::string fitWord(FitWord(fit.mode));
  const std::string capacitorRange = CapacitorRange(fit.windows);
  const std::string resistorRange = ResistorRange(fit.windows);
  for (const PartLine& part : parts) {
    std::vector<std::string> fields = {part.name,
                                       PartValueText(part.idealValue),
                                       PartValueText(part.chosenValue),
                                       std::string(part.unit),
                                       SoldText(part),
                                       fitWord,
                                       capacitorRange,
                                       resistorRange};
    // An empty std::function tests false, so a list without extra columns ends at the windows.
    if (extraOf) {
      const std::vector<std::string> extra = extraOf(part);
      fields.insert(fields.end(), extra.begin(), extra.end());
    }
    csv += CsvRecord(fields);
  }
  return csv;
}

// The section each part of a cascade belongs to, by the part's name.
std::map<std::string, std::size_t, std::less<>> SectionOfPart(
    const CascadeParts& parts) {
  std::map<std::string, std::size_t, std::less<>> sectionOf;
  const std::vector<SectionPartNames> names = PartNames(parts);
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (const std::string& name :
         {names[i].resistors[0], names[i].resistors[1], names[i].feedback,
          names[i].capacitors[0], names[i].capacitors[1]}) {
      // An empty name stands for a part the section does not have. Without this test such sections
      // would all share one entry under "".
      if (!name.empty()) sectionOf[name] = i;
    }
  }
  return sectionOf;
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
  // 2 * 2 * 50 = 200 steps, and the loop includes both ends, so the grid has 201 rows. k = 0 gives
  // the exponent -2, k = 100 gives 0, the cutoff itself, and k = 200 gives 2.
  const int points = 2 * kResponseDecadesEachSide * kResponsePointsPerDecade;
  for (int k = 0; k <= points; ++k) {
    const double exponent = static_cast<double>(k) / kResponsePointsPerDecade -
                            kResponseDecadesEachSide;
    // Each frequency is worked out from k, not from the one before, so rounding errors do not
    // build up along the grid.
    const double frequencyHz = cutoffHz * std::pow(10.0, exponent);
    std::vector<std::string> fields = {ShortestText(frequencyHz)};
    for (const auto& [name, response] : responses) {
      const auto point = response->At(frequencyHz);
      // A response without a value at this frequency leaves its fields empty, which keeps the
      // later responses under their own headers. The group delay is asked for separately and can
      // be missing on its own.
      fields.push_back(point ? ShortestText(point->magnitudeDb) : "");
      fields.push_back(point ? ShortestText(point->phaseDegrees) : "");
      fields.push_back(OptionalText(response->GroupDelaySeconds(frequencyHz)));
    }
    csv += CsvRecord(fields);
  }
  return csv;
}

}  // namespace

// A field such as a,"b" comes out as "a,""b""", while one without special characters is copied as
// it is. An empty field adds nothing between its commas, and an empty list gives a bare line
// break.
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
  // The grid takes pointers to the responses, which the report owns and which therefore outlive
  // the call.
  return ResponseGridCsv(report.design.request.cutoffHz,
                         {{"ideal", &analysis->ideal},
                          {"chosen", &analysis->chosen},
                          {"opamp", &analysis->chosenWithOpAmp}});
}

std::string CascadePartsCsv(const CascadeReport& report) {
  const CascadeRequest& request = report.request;
  const CascadeParts& chosen = report.fitted.chosen;
  const auto sectionOf = SectionOfPart(chosen);
  const auto extraOf = [&](const PartLine& part) {
    // `at` throws for a name the map lacks, so CascadePartLines must name the parts just as
    // PartNames does. The index found serves both the targets and the chosen sections, which must
    // therefore run in the same order.
    const std::size_t i = sectionOf.at(part.name);
    const SectionTarget& target = report.targets[i];
    // The frequency and Q that the chosen parts really give, computed back from their values, to
    // stand beside the target the synthesis set.
    const SectionTarget made = SectionOf(chosen[i]);
    return std::vector<std::string>{
        std::string(FamilyName(request.shape.family)),
        std::string(KindName(request.kind)),
        OptionalText(request.shape.rippleDb),
        std::to_string(i + 1),
        std::string(SectionKindKey(chosen[i].kind)),
        ShortestText(target.f0Hz),
        OptionalText(target.q),
        ShortestText(made.f0Hz),
        OptionalText(made.q)};
  };
  return PartLinesCsv(CascadePartLines(report.fitted.ideal, chosen), report.fit,
                      {"family", "kind", "ripple_db", "section", "section_kind",
                       "target_f0_hz", "target_q", "chosen_f0_hz", "chosen_q"},
                      extraOf);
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
  // The noise model is built again from the cascade and op-amp model kept in the report; if that
  // fails, the result is an empty string without even a header.
  const auto made = CascadeNoise::Of(report.cascade, report.model);
  const auto* noise = std::get_if<CascadeNoise>(&made);
  if (noise == nullptr) return {};
  std::vector<std::string> header = {"frequency_hz", "total_v_per_rthz"};
  // The source columns take their names from Sources and their values from PowerDensities, so the
  // two must list the sources in the same order.
  header.insert(header.end(), noise->Sources().begin(), noise->Sources().end());
  std::string csv = CsvRecord(header);
  const double low = report.noise.lowHz, high = report.noise.highHz;
  for (int k = 0; k < kPoints; ++k) {
    // 200 points span 199 equal steps in log frequency. The last point is set to `high` itself,
    // since the power could round to a value just beside it. The ratio needs a `low` above zero.
    const double hertz = k + 1 == kPoints
                             ? high
                             : low * std::pow(high / low, k / (kPoints - 1.0));
    const std::vector<double> powers = noise->PowerDensities(hertz);
    double total = 0;
    // The total's field is held open here and filled once all the sources have been summed.
    std::vector<std::string> fields = {ShortestText(hertz), ""};
    for (double power : powers) {
      // Powers add, densities do not: sources of 3 and 4 nV/sqrt(Hz) make a total of 5, not 7.
      total += power;
      fields.push_back(ShortestText(std::sqrt(power)));
    }
    fields[1] = ShortestText(std::sqrt(total));
    csv += CsvRecord(fields);
  }
  return csv;
}

std::string BatchCsvHeader() {
  std::vector<std::string> header(kBatchRequestColumns.begin(),
                                  kBatchRequestColumns.end());
  // The numbers count positions: AddPartColumns fills R1, R2 and on in the order its values
  // arrive, without looking at part names.
  for (int k = 1; k <= kBatchResistorColumns; ++k) {
    header.push_back("R" + std::to_string(k));
  }
  for (int k = 1; k <= kBatchCapacitorColumns; ++k) {
    header.push_back("C" + std::to_string(k));
  }
  header.insert(header.end(), kBatchResultColumns.begin(),
                kBatchResultColumns.end());
  return CsvRecord(header);
}

namespace {

// The record's first fields: the line and the request, the fit and its
// windows.
std::vector<std::string> RequestFields(std::uint64_t lineNumber, int order,
                                       FilterKind kind, FilterFamily family,
                                       const std::optional<double>& rippleDb,
                                       std::string cutoffText,
                                       float tolerancePercent,
                                       const FitSettings& fit) {
  // In the order of kBatchRequestColumns. The cutoff arrives as text because its precision
  // differs: the classic request's is printed as a float, the cascade's as a double.
  std::vector<std::string> fields = {
      std::to_string(lineNumber),  std::to_string(order),
      std::string(KindName(kind)), std::string(FamilyName(family)),
      OptionalText(rippleDb),      std::move(cutoffText),
      FloatText(tolerancePercent), std::string(FitWord(fit.mode)),
      CapacitorRange(fit.windows), ResistorRange(fit.windows)};
  fields.reserve(kBatchColumnCount);
  return fields;
}

// The values in their columns, the columns after them empty.
void AddPartColumns(const std::vector<double>& values, int columns,
                    std::vector<std::string>& fields) {
  // Runs over the columns, not the values: three resistors fill three columns and leave twelve
  // empty, and values beyond the last column would be dropped.
  for (int k = 0; k < columns; ++k) {
    fields.push_back(static_cast<std::size_t>(k) < values.size()
                         ? PartValueText(values[k])
                         : "");
  }
}

// What the chosen parts do, for the results' columns.
struct ChosenFigures {
  double f3dbHz = 0;
  double f3dbErrorPercent = 0;
  // At the level that defines the family's cutoff.
  double cutoffHz = 0;
  double cutoffErrorPercent = 0;
  std::optional<StepSummary> step;  // none for the classic circuits
};

// The results' columns: the chosen parts' -3 dB point, the spread, the
// op-amp's limits, the part and its noise when the op-amp's report was
// asked for, the cutoff at the family's level, the step and the yield; or,
// without an analysis, the reason in the last.
std::string WithResults(std::vector<std::string> fields,
                        const ChosenFigures& chosen,
                        const std::optional<ToleranceSpread>& spread,
                        const OpAmpLimits& opAmp,
                        const std::optional<OpAmpReport>& report) {
  fields.push_back(ShortestText(chosen.f3dbHz));
  fields.push_back(ShortestText(chosen.f3dbErrorPercent));
  // Walks the five spread figures by pointer to member, in column order, so that a design without
  // a spread still pushes five empty fields.
  for (const double ToleranceSpread::*figure :
       {&ToleranceSpread::meanHz, &ToleranceSpread::p2_5Hz,
        &ToleranceSpread::p97_5Hz, &ToleranceSpread::worstLowHz,
        &ToleranceSpread::worstHighHz}) {
    fields.push_back(spread ? ShortestText((*spread).*figure) : "");
  }
  fields.push_back(OptionalText(opAmp.upperF3dbHz));
  fields.push_back(OptionalText(opAmp.passbandDecades));
  fields.push_back(report ? report->name : "");
  fields.push_back(report ? ShortestText(report->noise.totalVoltsRms) : "");
  fields.push_back(ShortestText(chosen.cutoffHz));
  fields.push_back(ShortestText(chosen.cutoffErrorPercent));
  fields.push_back(chosen.step ? ShortestText(chosen.step->overshootPercent)
                               : "");
  fields.push_back(chosen.step ? ShortestText(chosen.step->settlingTimeS) : "");
  // Two things can be absent here: the spread as a whole, or only the yield within it.
  fields.push_back(spread && spread->yield ? ShortestText(spread->yield->share)
                                           : "");
  fields.push_back(opAmp.warning.value_or(""));
  fields.push_back("");
  return CsvRecord(fields);
}

std::string WithAnalysisFault(std::vector<std::string> fields,
                              const AnalysisFault& fault) {
  // Pads every result column before the last with empty strings, then puts the reason under
  // "error". With 35 request and part fields, the record grows to 52 and then to 53. The request
  // and the parts stay readable in the row.
  fields.resize(kBatchColumnCount - 1);
  fields.push_back(fault.reason);
  return CsvRecord(fields);
}

}  // namespace

std::string BatchCsvRecord(std::uint64_t lineNumber,
                           const DesignReport& report) {
  const DesignRequest& request = report.design.request;
  // The classic request carries no kind, family or ripple, so the ones that define these circuits
  // are given as constants.
  std::vector<std::string> fields = RequestFields(
      lineNumber, static_cast<int>(request.order), FilterKind::kHighPass,
      FilterFamily::kButterworth, std::nullopt, FloatText(request.cutoffHz),
      request.tolerancePercent, report.fit);
  const CircuitParts& chosen = report.parts.chosen;
  // Only the first ResistorCount(order) entries belong to this circuit; any after them must not
  // reach a column. The capacitors below are cut the same way.
  AddPartColumns({chosen.resistorsOhms.begin(),
                  chosen.resistorsOhms.begin() + ResistorCount(chosen.order)},
                 kBatchResistorColumns, fields);
  AddPartColumns(
      {chosen.capacitorsFarads.begin(),
       chosen.capacitorsFarads.begin() + CapacitorCount(chosen.order)},
      kBatchCapacitorColumns, fields);
  const auto* analysis = std::get_if<DesignAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    return WithAnalysisFault(std::move(fields),
                             std::get<AnalysisFault>(report.analysis));
  }
  const DesignSummary& summary = analysis->summary;
  // The classic circuits' cutoff is their -3 dB point.
  const ChosenFigures figures{
      summary.chosen.f3dbHz, summary.chosen.f3dbErrorPercent,
      summary.chosen.f3dbHz, summary.chosen.f3dbErrorPercent, std::nullopt};
  return WithResults(std::move(fields), figures, analysis->spread,
                     summary.opAmp, report.opAmp);
}

std::string BatchCsvRecord(std::uint64_t lineNumber,
                           const CascadeReport& report) {
  const CascadeRequest& request = report.request;
  std::vector<std::string> fields = RequestFields(
      lineNumber, request.shape.order, request.kind, request.shape.family,
      request.shape.rippleDb, ShortestText(request.cutoffHz),
      request.tolerancePercent, report.fit);
  std::vector<double> resistors, capacitors;
  // The first letter of the name sorts the parts: R goes to the resistors, anything else to the
  // capacitors, each group keeping the order of the part lines. A name must not be empty, as
  // front() has no meaning there.
  for (const PartLine& part :
       CascadePartLines(report.fitted.ideal, report.fitted.chosen)) {
    (part.name.front() == 'R' ? resistors : capacitors)
        .push_back(part.chosenValue);
  }
  AddPartColumns(resistors, kBatchResistorColumns, fields);
  AddPartColumns(capacitors, kBatchCapacitorColumns, fields);
  const auto* analysis = std::get_if<CascadeAnalysis>(&report.analysis);
  if (analysis == nullptr) {
    return WithAnalysisFault(std::move(fields),
                             std::get<AnalysisFault>(report.analysis));
  }
  const CascadeSummary& chosen = analysis->chosen;
  const ChosenFigures figures{chosen.f3dbHz, chosen.f3dbErrorPercent,
                              chosen.cutoffHz, chosen.cutoffErrorPercent,
                              chosen.step};
  return WithResults(std::move(fields), figures, analysis->spread,
                     analysis->opAmp, report.opAmp);
}

std::string BatchCsvErrorRecord(std::uint64_t lineNumber,
                                std::string_view reason) {
  // For a line that has no report to show: all the fields start empty, then the line number goes
  // first and the reason last, so the record is as wide as the others.
  std::vector<std::string> fields(kBatchColumnCount);
  fields.front() = std::to_string(lineNumber);
  fields.back() = std::string(reason);
  return CsvRecord(fields);
}

}  // namespace kelvanor
