#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cascade_report.h"
#include "cli/design_report.h"

namespace kelvanor {

// One CSV record (RFC 4180): fields holding a comma, a quote or a line
// break are quoted, quotes doubled; ends with LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// The parts list: a header, then of every part of the circuit its name,
// ideal, chosen, unit, the value as sold, and the fit with its windows.
std::string PartsCsv(const DesignReport& report);

// The response from 0.01 to 100 times the cutoff, 50 frequencies a decade:
// frequency, then magnitude (dB), phase (degrees) and group delay (seconds)
// of the ideal parts, of the chosen parts, and of the chosen parts with the
// single-pole op-amp.
// Empty when the design has no analysis.
std::string ResponseCsv(const DesignReport& report);

// A cascade's parts list and response, as PartsCsv's and ResponseCsv's.
std::string CascadePartsCsv(const CascadeReport& report);
std::string CascadeResponseCsv(const CascadeReport& report);

// The output noise density over the report's noise band, 200 points
// evenly spaced in log frequency: frequency_hz, total_v_per_rthz, then
// each source's density in V/sqrt(Hz) under its name (R1, IC1 en, ...).
std::string NoiseCsv(const OpAmpReport& report);

// A batch's CSV: the header, then one record a line of the input.
std::string BatchCsvHeader();
std::string BatchCsvRecord(std::uint64_t lineNumber,
                           const DesignReport& report);
std::string BatchCsvRecord(std::uint64_t lineNumber,
                           const CascadeReport& report);
std::string BatchCsvErrorRecord(std::uint64_t lineNumber,
                                std::string_view reason);

}  // namespace kelvanor
