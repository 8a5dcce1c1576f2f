#include "cli/batch_command.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "cli/arguments.h"
#include "cli/csv_output.h"
#include "cli/design_output.h"
#include "cli/json_output.h"
#include "cli/progress_bar.h"
#include "console/program_end.h"
#include "notation/batch_line.h"

namespace kelvanor {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The size of the input when it is a regular file, for the progress bar.
std::optional<std::uint64_t> InputBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

class BatchWriter {
 public:
  BatchWriter(BatchFormat format, std::ostream& out)
      : format_(format), out_(out), jsonLines_(out) {
    if (format_ == BatchFormat::kCsv) out_ << BatchCsvHeader();
  }

  void Design(std::uint64_t lineNumber, const DesignReport& report) {
    if (format_ == BatchFormat::kCsv) {
      out_ << BatchCsvRecord(lineNumber, report);
    } else {
      jsonLines_.Design(lineNumber, report);
    }
  }

  void Error(std::uint64_t lineNumber, std::string_view reason) {
    if (format_ == BatchFormat::kCsv) {
      out_ << BatchCsvErrorRecord(lineNumber, reason);
    } else {
      jsonLines_.Error(lineNumber, reason);
    }
  }

 private:
  BatchFormat format_;
  std::ostream& out_;
  JsonLinesWriter jsonLines_;
};

// Designs every line of `in`; true when every one was designed. A data file
// failure is a line's error record and, the first time it is met, the fatal
// report on `err`.
bool RunLines(std::istream& in, const BatchArguments& batch,
              const ValueFiles& files, std::optional<std::uint64_t> inputBytes,
              std::ostream& out, std::ostream& err) {
  BatchWriter writer(batch.format, out);
  const LowestCutoffs lowest(files);
  ProgressBar progress(inputBytes);
  bool allDesigned = true;
  std::set<std::string> reported;
  bool headerAllowed = true;
  std::uint64_t lineNumber = 0;
  std::uint64_t bytesRead = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    bytesRead += line.size() + 1;
    // Spreadsheets start their UTF-8 CSV with a byte-order mark.
    if (lineNumber == 1 && line.starts_with(kByteOrderMark)) {
      line.erase(0, kByteOrderMark.size());
    }
    progress.Update(lineNumber, bytesRead);
    const BatchLine parsed = ParseBatchLine(line, headerAllowed, lowest);
    if (std::holds_alternative<BatchLineSkipped>(parsed)) continue;
    headerAllowed = false;
    if (const auto* fault = std::get_if<BatchLineFault>(&parsed)) {
      writer.Error(lineNumber, fault->reason);
      allDesigned = false;
      continue;
    }
    const auto designed = DesignFilter(std::get<DesignRequest>(parsed), files);
    if (const auto* fault = std::get_if<DesignFault>(&designed)) {
      const std::string report = FatalReportLine(*fault);
      if (reported.insert(report).second) {
        progress.Erase();
        err << report << std::endl;
      }
      writer.Error(lineNumber, report);
      allDesigned = false;
      continue;
    }
    const auto fitted = ReportOf(std::get<FilterDesign>(designed), batch.fit,
                                 files, batch.analysis);
    if (const auto* fault = std::get_if<DesignFault>(&fitted)) {
      writer.Error(lineNumber,
                   FitFaultLine(*fault, std::get<DesignRequest>(parsed)));
      allDesigned = false;
      continue;
    }
    const DesignReport& report = std::get<DesignReport>(fitted);
    allDesigned &= std::holds_alternative<DesignAnalysis>(report.analysis);
    writer.Design(lineNumber, report);
  }
  return allDesigned;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& arguments,
                    const ValueFiles& files, std::istream& in,
                    std::ostream& out, std::ostream& err) {
  const auto parsed = ParseBatchArguments(arguments);
  if (const auto status = EndEarly(parsed, out, err)) return *status;
  const BatchArguments& batch = std::get<BatchArguments>(parsed);
  if (batch.inputPath.empty() || batch.inputPath == "-") {
    return RunLines(in, batch, files, std::nullopt, out, err) ? kExitSuccess
                                                              : kExitFatalError;
  }
  std::ifstream file(batch.inputPath, std::ios::binary);
  if (!file) {
    err << "kelvanor batch: cannot read " << batch.inputPath << ": "
        << std::generic_category().message(errno) << '\n';
    return kExitUsage;
  }
  return RunLines(file, batch, files, InputBytes(batch.inputPath), out, err)
             ? 0
             : 1;
}

}  // namespace kelvanor
