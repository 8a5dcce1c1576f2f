#include "cli/design_command.h"

#include <variant>

#include "cli/arguments.h"
#include "cli/design_output.h"
#include "cli/output_files.h"
#include "console/program_end.h"
#include "design/filter_design.h"

namespace kelvanor {

int RunDesignCommand(const std::vector<std::string>& arguments,
                     const ValueFiles& files, std::ostream& out,
                     std::ostream& err) {
  const auto parsed = ParseDesignArguments(arguments, files);
  if (const auto status = EndEarly(parsed, out, err)) return *status;
  const DesignArguments& design = std::get<DesignArguments>(parsed);
  const auto designed = DesignFilter(design.request, files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    err << FatalReportLine(*fault) << '\n';
    return kExitFatalError;
  }
  const auto reported = ReportOf(std::get<FilterDesign>(designed), design.fit,
                                 files, design.analysis);
  if (const auto* fault = std::get_if<DesignFault>(&reported)) {
    // A file's fault is the console's report, as for the nearest parts.
    if (fault->message == kNoPartsFit) err << "kelvanor design: ";
    err << FitFaultLine(*fault, design.request) << '\n';
    return 1;
  }
  const DesignReport& report = std::get<DesignReport>(reported);
  const auto exports = ExportFiles(report, design.exports);
  if (const auto* fault = std::get_if<ExportFault>(&exports)) {
    err << fault->message << '\n';
    return kExitFatalError;
  }
  OutputFiles outputs;
  for (const ExportFile& file : std::get<std::vector<ExportFile>>(exports)) {
    if (auto error = outputs.Stage(file.path, file.contents)) {
      err << "kelvanor design: " << *error << '\n';
      return kExitFatalError;
    }
  }
  if (auto error = outputs.Commit()) {
    err << "kelvanor design: " << *error << '\n';
    return kExitFatalError;
  }
  out << DesignOutput(report, design.format);
  // A design whose response cannot be computed came from a damaged file.
  if (const auto* fault = std::get_if<AnalysisFault>(&report.analysis)) {
    err << "kelvanor design: the response cannot be computed: " << fault->reason
        << '\n';
    return kExitFatalError;
  }
  return kExitSuccess;
}

}  // namespace kelvanor
