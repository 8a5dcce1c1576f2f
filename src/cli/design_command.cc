#include "cli/design_command.h"

#include <cerrno>
#include <system_error>
#include <variant>

#include "cli/arguments.h"
#include "cli/design_output.h"
#include "cli/output_files.h"
#include "console/program_end.h"
#include "design/filter_design.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

constexpr const char* kPrefix = "kelvanor design: ";

// Two outputs named alike would leave one of them lost.
std::optional<std::string> SameFileTwice(const DesignExports& exports) {
  const std::pair<const char*, const std::string*> kOutputs[] = {
      {"--spice", &exports.spicePath},
      {"--bom", &exports.bomPath},
      {"--plot", &exports.plotPath},
      {"--schematic", &exports.schematicPath},
      {"--response", &exports.responsePath},
      {"--noise", &exports.noisePath}};
  std::vector<const char*> options;
  std::vector<std::filesystem::path> paths;
  for (const auto& [option, path] : kOutputs) {
    if (path->empty()) continue;
    options.push_back(option);
    paths.emplace_back(*path);
  }
  const auto repeated = RepeatedOutputFile(paths);
  if (!repeated) return std::nullopt;
  return kPrefix + std::string(options[repeated->later]) +
         " names the same file as " + options[repeated->earlier] + ", " +
         paths[repeated->later].string() +
         "; give each output a file of its own";
}

// Writes every export whole, or none; returns the exit status. A fault in
// making the exports is reported and writes nothing.
int WriteExports(const std::variant<std::vector<ExportFile>, ExportFault>& made,
                 std::ostream& err) {
  if (const auto* fault = std::get_if<ExportFault>(&made)) {
    err << fault->message << '\n';
    return kExitFatalError;
  }
  OutputFiles outputs;
  for (const ExportFile& file : std::get<std::vector<ExportFile>>(made)) {
    if (auto error = outputs.Stage(file.path, file.contents)) {
      err << kPrefix << *error << '\n';
      return kExitFatalError;
    }
  }
  // A stop signal before the commit leaves every old file as it was.
  if (const int signal = PendingStopSignal()) return kExitSignalBase + signal;
  if (auto error = outputs.Commit()) {
    err << kPrefix << *error << '\n';
    return kExitFatalError;
  }
  return kExitSuccess;
}

// Prints the design, then fails for one whose response cannot be computed
// (parts from a damaged file); returns the exit status.
template <typename Analysis>
int PrintDesign(const std::string& text,
                const std::variant<Analysis, AnalysisFault>& analysis,
                std::ostream& out, std::ostream& err) {
  errno = 0;
  if (!(out << text).flush()) {
    err << kPrefix << "cannot write standard output: "
        << std::generic_category().message(errno != 0 ? errno : EIO) << '\n';
    return kExitFatalError;
  }
  if (const auto* fault = std::get_if<AnalysisFault>(&analysis)) {
    err << kPrefix << "the response cannot be computed: " << fault->reason
        << '\n';
    return kExitFatalError;
  }
  return kExitSuccess;
}

int RunCascadeDesign(const DesignArguments& design, const ValueFiles& files,
                     const LoadedOpAmpTable& opAmps, std::ostream& out,
                     std::ostream& err) {
  const auto reported =
      CascadeReportOf(*design.cascade, design.fit, files, design.analysis,
                      OpAmpChoice{design.opAmp, opAmps});
  if (const auto* fault = std::get_if<OpAmpFault>(&reported)) {
    err << kPrefix << fault->reason << '\n';
    return kExitFatalError;
  }
  if (const auto* fault = std::get_if<DesignFault>(&reported)) {
    // A file's fault is the console's report; the others are the program's.
    if (fault->message == kNoPartsFit || fault->place.empty()) err << kPrefix;
    err << CascadeFaultLine(*fault, *design.cascade) << '\n';
    return kExitFatalError;
  }
  const CascadeReport& report = std::get<CascadeReport>(reported);
  if (const int status =
          WriteExports(CascadeExportFiles(report, design.exports), err)) {
    return status;
  }
  return PrintDesign(CascadeOutput(report, design.format), report.analysis, out,
                     err);
}

}  // namespace

int RunDesignCommand(const std::vector<std::string>& arguments,
                     const ValueFiles& files, const LoadedOpAmpTable& opAmps,
                     std::ostream& out, std::ostream& err) {
  const auto parsed = ParseDesignArguments(arguments, files);
  if (const auto status = EndEarly(parsed, out, err)) return *status;
  const DesignArguments& design = std::get<DesignArguments>(parsed);
  if (auto repeated = SameFileTwice(design.exports)) {
    err << *repeated << '\n';
    return kExitUsage;
  }
  if (design.cascade) {
    return RunCascadeDesign(design, files, opAmps, out, err);
  }
  const auto designed = DesignFilter(design.request, files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    err << FatalReportLine(*fault) << '\n';
    return kExitFatalError;
  }
  const auto reported =
      ReportOf(std::get<FilterDesign>(designed), design.fit, files,
               design.analysis, OpAmpChoice{design.opAmp, opAmps});
  if (const auto* fault = std::get_if<OpAmpFault>(&reported)) {
    err << "kelvanor design: " << fault->reason << '\n';
    return kExitFatalError;
  }
  if (const auto* fault = std::get_if<DesignFault>(&reported)) {
    // A file's fault is the console's report, as for the nearest parts.
    if (fault->message == kNoPartsFit) err << "kelvanor design: ";
    err << FitFaultLine(*fault, design.request) << '\n';
    return kExitFatalError;
  }
  const DesignReport& report = std::get<DesignReport>(reported);
  if (const int status =
          WriteExports(ExportFiles(report, design.exports), err)) {
    return status;
  }
  return PrintDesign(DesignOutput(report, design.format), report.analysis, out,
                     err);
}

}  // namespace kelvanor
