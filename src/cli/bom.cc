/*
 * Writes the parts of a finished design as a bill of materials in CSV. BomCsv and CascadeBomCsv
 * each gather a list of parts and the op-amps' designators, and BomOf groups equal parts into
 * rows, describes them and adds the op-amps. The resistors' tolerance comes from the request, the
 * capacitors' from the settings of the spread.
 */
#include "cli/bom.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "analysis/engineering_text.h"
#include "cli/csv_output.h"
#include "cli/part_list.h"
#include "fit/section_choice.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

constexpr std::string_view kOpAmpType = "NE531N";
constexpr std::string_view kOpAmpDescription =
    "Op-amp, unity-gain follower, supply +-5 to 22 Vdc";
constexpr std::string_view kResistorDescription = "Resistor, metal film";
// Capacitors are sold as C0G ceramics up to 10 nF and as film above; past
// the widest windows of the best fit no capacitor suits a filter.
constexpr double kLargestCeramicFarads = 10e-9;
constexpr std::string_view kCeramicDescription =
    "Capacitor, C0G (NP0) ceramic, 50 V or more";
constexpr std::string_view kFilmDescription =
    "Capacitor, polypropylene film, 50 V or more";
constexpr std::string_view kTooSmallWarning =
    "warning: below 5 pF the strays of the board set the response";
constexpr std::string_view kTooLargeWarning =
    "warning: above 10 uF no film capacitor is sold, and electrolytics are "
    "neither stable nor linear enough for a filter";

// The limits are tested before the type is chosen, as 1 pF would otherwise pass for an ordinary
// ceramic. Within them, 10 nF is still ceramic and 12 nF is film. Outside them the warning takes
// the place of the description, and the row is written all the same.
std::string_view CapacitorDescription(double farads) {
  // The window edges are taken a rounding wide.
  if (farads < kWidestPartWindows.capacitorMinFarads * (1 - 1e-9)) {
    return kTooSmallWarning;
  }
  if (farads > kWidestPartWindows.capacitorMaxFarads * (1 + 1e-9)) {
    return kTooLargeWarning;
  }
  return farads <= kLargestCeramicFarads * (1 + 1e-9) ? kCeramicDescription
                                                      : kFilmDescription;
}

std::string PercentText(double percent) { return ShortestText(percent) + "%"; }

// "1.78 kohm", "120 nF": the value's float digits and an SI prefix.
std::string BomValue(double value, std::string_view unit) {
  static constexpr std::array<std::string_view, 8> kPrefixes = {
      "p", "n", "u", "m", "", "k", "M", "G"};
  // The limits -4 and 3 match the eight prefixes, and the index is shifted by 4: 120 nF has
  // thousands = -3 and takes entry 1, "n"; 1780 ohm has 1 and takes entry 5, "k". A change to the
  // table needs the same change here.
  const EngineeringForm form = ToEngineering(value, 0, -4, 3);
  return form.mantissa + " " + std::string(kPrefixes[form.thousands + 4]) +
         std::string(unit);
}

// The separator contains a comma, so a list of two or more names is a field that CSV has to quote.
std::string Designators(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The rows of `parts` and the op-amps `opAmps` ("IC1, IC2").
std::string BomOf(const std::vector<PartLine>& parts, float tolerance,
                  double capacitorTolerancePercent,
                  const std::vector<std::string>& opAmps) {
  struct BomRow {
    std::vector<std::string> names;
    double value;
    bool resistor;
  };
  std::vector<BomRow> rows;
  for (const PartLine& part : parts) {
    // The unit alone tells the kinds apart: whatever is not in "ohm" is listed as a capacitor.
    const bool resistor = part.unit == "ohm";
    // Values are compared exactly, so parts share a row only when their chosen values are the same
    // double. Rows keep the order in which their first part appears: R1 of 1 kohm, R2 of 2 kohm
    // and R3 of 1 kohm give "R1, R3" and then "R2".
    auto same = std::find_if(rows.begin(), rows.end(), [&](const BomRow& row) {
      return row.resistor == resistor && row.value == part.chosenValue;
    });
    if (same == rows.end()) {
      rows.push_back({{part.name}, part.chosenValue, resistor});
    } else {
      same->names.push_back(part.name);
    }
  }
  std::string csv = CsvRecord({"Designator", "Value", "Quantity", "Series",
                               "Tolerance", "Description"});
  for (const BomRow& row : rows) {
    csv += CsvRecord(
        {Designators(row.names),
         BomValue(row.value, row.resistor ? "ohm" : "F"),
         std::to_string(row.names.size()),
         std::string(row.resistor ? ResistorSeriesName(tolerance)
                                  : kCapacitorSeriesName),
         PercentText(row.resistor ? double{tolerance}
                                  : capacitorTolerancePercent),
         std::string(row.resistor ? kResistorDescription
                                  : CapacitorDescription(row.value))});
  }
  // Series and tolerance are left empty, not left out, so that the row keeps the six fields of the
  // header.
  csv += CsvRecord({Designators(opAmps), std::string(kOpAmpType),
                    std::to_string(opAmps.size()), "", "",
                    std::string(kOpAmpDescription)});
  return csv;
}

}  // namespace

std::string BomCsv(const DesignReport& report) {
  // The third-order circuit is listed with two op-amps, the other orders with one.
  const bool twoOpAmps = report.design.request.order == FilterOrder::kThird;
  return BomOf(PartLines(report), report.design.request.tolerancePercent,
               report.settings.spread.capacitorTolerancePercent,
               twoOpAmps ? std::vector<std::string>{"IC1", "IC2"}
                         : std::vector<std::string>{"IC1"});
}

std::string CascadeBomCsv(const CascadeReport& report) {
  std::vector<std::string> opAmps;
  // The quantity in the op-amp row is the number of names gathered here, one for each entry of
  // PartNames.
  for (const SectionPartNames& names : PartNames(report.fitted.chosen)) {
    opAmps.push_back(names.opAmp);
  }
  return BomOf(CascadePartLines(report.fitted.ideal, report.fitted.chosen),
               report.request.tolerancePercent,
               report.settings.spread.capacitorTolerancePercent, opAmps);
}

}  // namespace kelvanor
