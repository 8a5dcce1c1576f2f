#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/cascade_report.h"
#include "cli/design_report.h"
#include "values/design_fault.h"

namespace kelvanor {

// The design on standard output in the format asked for, every line ended.
std::string DesignOutput(const DesignReport& report, DesignFormat format);

// One file to write and what it holds.
struct ExportFile {
  std::string path;
  std::string contents;
};

// Why an export cannot be made, as the line that says so:
// "kelvanor design: cannot make the netlist: chosen C1 is 0 F".
struct ExportFault {
  std::string message;
};

// The contents of every export file `exports` asks for. The pictures need
// the console font, which is read only then.
std::variant<std::vector<ExportFile>, ExportFault> ExportFiles(
    const DesignReport& report, const DesignExports& exports);

// A cascade on standard output, as DesignOutput.
std::string CascadeOutput(const CascadeReport& report, DesignFormat format);

// The exports of a cascade: the netlist of its response (CascadeSpiceNetlist,
// with the op-amp of the analysis), the bill of materials, the response CSV
// with the group delay, the plot of its view (CascadeViewPlot) and its
// schematic. A view that cannot be drawn is a fault that says why.
std::variant<std::vector<ExportFile>, ExportFault> CascadeExportFiles(
    const CascadeReport& report, const DesignExports& exports);

// The first line of the console's fatal report for a data file failure:
// "Input past end of file in module KELVANOR at address CAPTRARY.DAT record
// 146".
std::string FatalReportLine(const DesignFault& fault);

// Why the best fit has no parts for `request`: "no standard parts of the
// series fit a cutoff of 1 kHz" when no candidate fits the series whole,
// FatalReportLine for a file's fault.
std::string FitFaultLine(const DesignFault& fault,
                         const DesignRequest& request);

// Why a cascade cannot be designed: FitFaultLine's for the series, the
// synthesis' reason for a shape it refuses ("the order 3 is not an even
// order ..."), FatalReportLine for a file's fault.
std::string CascadeFaultLine(const DesignFault& fault,
                             const CascadeRequest& request);

}  // namespace kelvanor
