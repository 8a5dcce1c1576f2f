#include "cli/design_output.h"

#include "cli/csv_output.h"
#include "cli/json_output.h"
#include "cli/plot_svg.h"
#include "cli/text_output.h"
#include "export/spice_netlist.h"

namespace kelvanor {

std::string DesignOutput(const DesignReport& report, DesignFormat format) {
  switch (format) {
    case DesignFormat::kText:
      return DesignText(report);
    case DesignFormat::kJson:
      return DesignJson(report, true) + "\n";
    case DesignFormat::kCsv:
      break;
  }
  return PartsCsv(report.design);
}

std::variant<std::vector<ExportFile>, ExportFault> ExportFiles(
    const DesignReport& report, const DesignExports& exports) {
  std::vector<ExportFile> files;
  if (!exports.spicePath.empty()) {
    auto netlist = SpiceNetlist(AnalysisPartsOf(report.design).chosen,
                                report.settings.opAmp);
    if (auto* fault = std::get_if<AnalysisFault>(&netlist)) {
      return ExportFault{"--spice: " + fault->reason};
    }
    files.push_back({exports.spicePath, std::get<std::string>(netlist)});
  }
  if (!exports.bomPath.empty()) {
    files.push_back({exports.bomPath, BomCsv(report)});
  }
  if (!exports.plotPath.empty() &&
      exports.plotFormat == PlotFormat::kSvg) {
    const ResponsePlot plot = LayOutResponsePlot(
        static_cast<int>(report.design.request.order),
        report.design.request.cutoffHz, report.analysis);
    files.push_back({exports.plotPath, ResponseSvg(plot, exports.scale)});
  }
  if (!exports.responsePath.empty()) {
    if (auto* fault = std::get_if<AnalysisFault>(&report.analysis)) {
      return ExportFault{"--response: " + fault->reason};
    }
    files.push_back({exports.responsePath, ResponseCsv(report)});
  }
  return files;
}

std::string FatalReportLine(const DesignFault& fault) {
  return fault.message + " in module KELVANOR at address " + fault.place;
}

}  // namespace kelvanor
