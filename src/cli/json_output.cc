#include "cli/json_output.h"

#include <nlohmann/json.hpp>

#include "cli/part_list.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using Json = nlohmann::ordered_json;

// Numbers are written as the doubles they are (nlohmann writes the shortest
// text that reads back to the same double); the single-precision values of
// the design are widened exactly.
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

Json ReportJson(const DesignReport& report) {
  const FilterDesign& design = report.design;
  const DesignRequest& request = design.request;
  return {
      {"order", static_cast<int>(request.order)},
      {"cutoff_hz", double{request.cutoffHz}},
      {"tolerance_percent", double{request.tolerancePercent}},
      {"resistor_series", ResistorSeriesName(request.tolerancePercent)},
      {"capacitor_series", kCapacitorSeriesName},
      {"resistor_file", design.resistorFile},
      {"capacitor_file", design.capacitorFile},
      {"parts", PartsJson(design)},
  };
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
