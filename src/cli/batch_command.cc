#include "cli/batch_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>
#include <system_error>

#include "cli/arguments.h"
#include "cli/csv_output.h"
#include "cli/design_output.h"
#include "cli/input_lines.h"
#include "cli/json_output.h"
#include "cli/progress_bar.h"
#include "console/program_end.h"
#include "notation/batch_line.h"
#include "notation/request_fields.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

constexpr const char* kPrefix = "kelvanor batch: ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The size of the input when it is a regular file, for the progress bar.
std::optional<std::uint64_t> InputBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

std::string TooLongReason(const std::string& line) {
  return "the line is longer than " + std::to_string(kBatchLineCapBytes) +
         " bytes: '" + EchoedText(line) + "'";
}

class BatchWriter {
 public:
  BatchWriter(BatchFormat format, std::ostream& out, RecordFlush flush)
      : format_(format), out_(out), flush_(flush), jsonLines_(out) {
    if (format_ == BatchFormat::kCsv) out_ << BatchCsvHeader();
  }

  void Design(std::uint64_t lineNumber, const DesignReport& report) {
    errno = 0;
    if (format_ == BatchFormat::kCsv) {
      out_ << BatchCsvRecord(lineNumber, report);
    } else {
      jsonLines_.Design(lineNumber, report);
    }
    HandOn();
  }

  void Error(std::uint64_t lineNumber, std::string_view reason) {
    errno = 0;
    if (format_ == BatchFormat::kCsv) {
      out_ << BatchCsvErrorRecord(lineNumber, reason);
    } else {
      jsonLines_.Error(lineNumber, reason);
    }
    HandOn();
  }

  // Hands on what is still buffered.
  void Finish() {
    errno = 0;
    out_.flush();
    NoteFailure();
  }

  // Why the output failed (an errno), or 0 while it works.
  int failure() const { return failure_; }

 private:
  void HandOn() {
    if (flush_ == RecordFlush::kEachRecord) out_.flush();
    NoteFailure();
  }

  void NoteFailure() {
    if (!out_ && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  }

  BatchFormat format_;
  std::ostream& out_;
  RecordFlush flush_;
  JsonLinesWriter jsonLines_;
  int failure_ = 0;
};

// Where the batch stands after each line.
struct BatchState {
  bool allDesigned = true;
  std::set<std::string> reported;  // fatal report lines already on `err`
  bool headerAllowed = true;
};

void DesignLine(std::uint64_t lineNumber, const std::string& line,
                const BatchArguments& batch, const ValueFiles& files,
                const LoadedOpAmpTable& opAmps, const LowestCutoffs& lowest,
                BatchWriter& writer, ProgressBar& progress, std::ostream& err,
                BatchState& state) {
  const BatchLine parsed = ParseBatchLine(line, state.headerAllowed, lowest);
  if (std::holds_alternative<BatchLineSkipped>(parsed)) return;
  state.headerAllowed = false;
  if (const auto* fault = std::get_if<BatchLineFault>(&parsed)) {
    writer.Error(lineNumber, fault->reason);
    state.allDesigned = false;
    return;
  }
  const auto designed = DesignFilter(std::get<DesignRequest>(parsed), files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    const std::string report = FatalReportLine(*fault);
    if (state.reported.insert(report).second) {
      progress.Erase();
      err << report << std::endl;
    }
    writer.Error(lineNumber, report);
    state.allDesigned = false;
    return;
  }
  const auto fitted = ReportOf(
      std::get<FilterDesign>(designed), batch.fit, files, batch.analysis,
      batch.opAmp ? std::optional(OpAmpChoice{*batch.opAmp, opAmps})
                  : std::nullopt);
  if (const auto* fault = std::get_if<OpAmpFault>(&fitted)) {
    writer.Error(lineNumber, fault->reason);
    state.allDesigned = false;
    return;
  }
  if (const auto* fault = std::get_if<DesignFault>(&fitted)) {
    writer.Error(lineNumber,
                 FitFaultLine(*fault, std::get<DesignRequest>(parsed)));
    state.allDesigned = false;
    return;
  }
  const DesignReport& report = std::get<DesignReport>(fitted);
  state.allDesigned &= std::holds_alternative<DesignAnalysis>(report.analysis);
  writer.Design(lineNumber, report);
}

// Designs every line of `input` and returns the exit status. A data file
// failure is a line's error record and, the first time it is met, the fatal
// report on `err`.
int RunLines(std::streambuf& input, const std::string& inputName,
             const BatchArguments& batch, const ValueFiles& files,
             const LoadedOpAmpTable& opAmps,
             std::optional<std::uint64_t> inputBytes, std::ostream& out,
             std::ostream& err, RecordFlush flush) {
  BatchWriter writer(batch.format, out, flush);
  const LowestCutoffs lowest(files);
  ProgressBar progress(inputBytes);
  BatchState state;
  std::uint64_t lineNumber = 0;
  std::uint64_t bytesRead = 0;
  std::string line;
  try {
    for (;;) {
      const LineRead read = ReadLine(input, kBatchLineCapBytes, line);
      // A line cut short by the signal is no record.
      if (PendingStopSignal() != 0 || read == LineRead::kEnd) break;
      ++lineNumber;
      bytesRead += line.size() + (read == LineRead::kLine ? 1 : 0);
      // Spreadsheets start their UTF-8 CSV with a byte-order mark.
      if (lineNumber == 1 && line.starts_with(kByteOrderMark)) {
        line.erase(0, kByteOrderMark.size());
      }
      if (read == LineRead::kTooLong) {
        writer.Error(lineNumber, TooLongReason(line));
        state.allDesigned = false;
        state.headerAllowed = false;
      } else {
        DesignLine(lineNumber, line, batch, files, opAmps, lowest, writer,
                   progress, err, state);
      }
      if (writer.failure() != 0 || PendingStopSignal() != 0) break;
      if (read == LineRead::kTooLong) bytesRead += SkipRestOfLine(input);
      progress.Update(lineNumber, bytesRead);
    }
  } catch (const std::system_error& error) {
    progress.Erase();
    err << kPrefix << "cannot read " << inputName << ": "
        << error.code().message() << '\n';
    return kExitUsage;
  }
  writer.Finish();
  if (const int signal = PendingStopSignal()) return kExitSignalBase + signal;
  if (writer.failure() != 0) {
    progress.Erase();
    err << kPrefix << "cannot write standard output: "
        << std::generic_category().message(writer.failure()) << '\n';
    return kExitFatalError;
  }
  return state.allDesigned ? kExitSuccess : kExitFatalError;
}

// Closes the file on every way out.
class InputFile {
 public:
  explicit InputFile(const std::string& path)
      : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~InputFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace

int RunBatchCommand(const std::vector<std::string>& arguments,
                    const ValueFiles& files, const LoadedOpAmpTable& opAmps,
                    std::istream& in, std::ostream& out, std::ostream& err,
                    RecordFlush flush) {
  const auto parsed = ParseBatchArguments(arguments);
  if (const auto status = EndEarly(parsed, out, err)) return *status;
  const BatchArguments& batch = std::get<BatchArguments>(parsed);
  if (batch.inputPath.empty() || batch.inputPath == "-") {
    return RunLines(*in.rdbuf(), "standard input", batch, files, opAmps,
                    std::nullopt, out, err, flush);
  }
  const InputFile file(batch.inputPath);
  if (file.descriptor() < 0) {
    err << kPrefix << "cannot read " << batch.inputPath << ": "
        << std::generic_category().message(errno) << '\n';
    return kExitUsage;
  }
  DescriptorInput input(file.descriptor());
  return RunLines(input, batch.inputPath, batch, files, opAmps,
                  InputBytes(batch.inputPath), out, err, flush);
}

}  // namespace kelvanor
