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

// The design's text on `out`, flushed; its error, or nothing.
std::optional<std::string> WriteText(const std::string& text,
                                     std::ostream& out) {
  errno = 0;
  if ((out << text).flush()) return std::nullopt;
  return "cannot write standard output: " +
         std::generic_category().message(errno != 0 ? errno : EIO);
}

// Writes every export and the design's text, the files put in place only
// once the text is written whole, so that a failed write leaves every old
// file as it was; then fails for a design whose response cannot be
// computed (parts from a damaged file). Returns the exit status. A fault in
// making the exports is reported and writes nothing.
template <typename Analysis>
int WriteDesign(const std::variant<std::vector<ExportFile>, ExportFault>& made,
                const std::string& text,
                const std::variant<Analysis, AnalysisFault>& analysis,
                std::ostream& out, std::ostream& err) {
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
  if (auto error = outputs.Commit([&] { return WriteText(text, out); })) {
    err << kPrefix << *error << '\n';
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
  return WriteDesign(CascadeExportFiles(report, design.exports),
                     CascadeOutput(report, design.format), report.analysis, out,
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
  return WriteDesign(ExportFiles(report, design.exports),
                     DesignOutput(report, design.format), report.analysis, out,
                     err);
}

}  // namespace kelvanor
