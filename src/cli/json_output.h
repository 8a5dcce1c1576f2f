#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/design_report.h"

namespace kelvanor {

// The design as the JSON object docs/json.md describes: indented over many
// lines when `indented`, otherwise on one line without a line end.
std::string DesignJson(const DesignReport& report, bool indented);

// A batch's record of a line that gave a design: the design's object with
// the line number first.
std::string BatchDesignJson(std::uint64_t lineNumber,
                            const DesignReport& report);

// A batch's record of a line that did not: {"line": N, "error": "..."}.
std::string BatchErrorJson(std::uint64_t lineNumber, std::string_view reason);

}  // namespace kelvanor
