/*
 * Designs a batch of filters line by line and writes one record for each line that holds a
 * request. RunBatchCommand parses the options and opens the input, RunLines loops over the lines,
 * and DesignLine splits a line, reads it into a request and passes it to DesignClassic or
 * DesignCascade. Both end in the shared BatchWriter, with a design or an error record. BatchState
 * carries what one line leaves for the next: the column layout, whether a header may still come,
 * and the status so far. LineContext only refers to these objects, which are locals of RunLines or
 * its parameters, so it must not outlive that call.
 */
#include "cli/batch_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>
#include <system_error>

#include "cli/arguments.h"
#include "cli/batch_request.h"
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
  // The overload with an error_code does not throw: when the size cannot be had, the progress bar
  // is built with nullopt, as it is for standard input.
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

std::string TooLongReason(const std::string& line) {
  return "the line is longer than " + std::to_string(kBatchLineCapBytes) +
         " bytes: '" + EchoedText(line) + "'";
}

// Writes the records in the chosen format and remembers the first output failure. Each public call
// clears errno, writes, and then checks the stream, so RunLines can ask failure() after every
// line. The stream is held by reference and must outlive the writer.
class BatchWriter {
 public:
  BatchWriter(BatchFormat format, std::ostream& out, RecordFlush flush)
      : format_(format), out_(out), flush_(flush), jsonLines_(out) {
    // Written before any line is read, so a batch without lines still has its CSV header. A
    // failure here is noticed at the next record or in Finish, as a failed stream stays failed.
    if (format_ == BatchFormat::kCsv) out_ << BatchCsvHeader();
  }

  // A DesignReport or a CascadeReport.
  template <typename Report>
  void Design(std::uint64_t lineNumber, const Report& report) {
    // Cleared so that a value left by earlier work, such as reading the input, is not taken for
    // the cause of a failed write.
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
    // Without a flush for each record, a write error may surface only when the buffer fills or in
    // Finish, several records after the one it hit.
    if (flush_ == RecordFlush::kEachRecord) out_.flush();
    NoteFailure();
  }

  void NoteFailure() {
    // Only the first failure is kept: later calls clear errno while the stream stays failed, so
    // they would replace the real cause with EIO. EIO stands in when the stream failed without
    // setting errno, so failure_ can never be 0 after a failure.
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
  // Goes only from true to false; at the end it decides between success and kExitFatalError.
  bool allDesigned = true;
  std::set<std::string> reported;  // fatal report lines already on `err`
  bool headerAllowed = true;
  // How the lines are split into fields; a header line replaces it for the lines after it.
  BatchColumns columns = HeaderlessBatchColumns();
  // Why the lines cannot be read at all (the header's fault): the batch
  // ends before any design.
  std::optional<std::string> inputFault;
};

// What one line is designed with: the batch's options and the line's own.
struct LineContext {
  const BatchArguments& batch;
  const ValueFiles& files;
  const LoadedOpAmpTable& opAmps;
  BatchWriter& writer;
  ProgressBar& progress;
  std::ostream& err;
  // LineContext is passed as const, yet its users change the state, the writer and the bar through
  // it: constness does not reach through a reference.
  BatchState& state;
};

// The error record and the flag belong together: a refused line must also show in the exit status.
void Refuse(std::uint64_t lineNumber, std::string_view reason,
            const LineContext& line) {
  line.writer.Error(lineNumber, reason);
  line.state.allDesigned = false;
}

// A data file's fault is the line's record and, the first time, the fatal
// report on standard error.
void RefuseForFile(std::uint64_t lineNumber, const std::string& report,
                   const LineContext& line) {
  // The insertion succeeds only for a report not met before: a file that fails with the same
  // report on 500 lines gives 500 error records but one line on `err`. The text is the key, so two
  // different reports are both printed.
  if (line.state.reported.insert(report).second) {
    line.progress.Erase();
    line.err << report << std::endl;
  }
  Refuse(lineNumber, report, line);
}

// The op-amp the line asks for: its own column's part, or the options'.
std::optional<OpAmpRequest> OpAmpOf(const BatchRequest& request,
                                    const BatchArguments& batch) {
  // A line without its own part takes the options' request, which may be none. A line with one
  // keeps the other settings of the options and changes only the name; without options it starts
  // from the defaults, so it gets an op-amp report even when the command asked for none.
  if (!request.opAmp) return batch.opAmp;
  OpAmpRequest asked = batch.opAmp.value_or(OpAmpRequest{});
  asked.name = *request.opAmp;
  return asked;
}

// A DesignFault is handled by the step it comes from: one from DesignFilter goes through
// RefuseForFile and may reach `err`, while one from ReportOf is worded with the request and stays
// in the line's record.
void DesignClassic(std::uint64_t lineNumber, const DesignRequest& request,
                   const FitSettings& fit,
                   const std::optional<OpAmpRequest>& opAmp,
                   const LineContext& line) {
  const auto designed = DesignFilter(request, line.files);
  if (const auto* fault = std::get_if<DesignFault>(&designed)) {
    RefuseForFile(lineNumber, FatalReportLine(*fault), line);
    return;
  }
  const auto fitted = ReportOf(
      std::get<FilterDesign>(designed), fit, line.files, line.batch.analysis,
      opAmp ? std::optional(OpAmpChoice{*opAmp, line.opAmps}) : std::nullopt);
  if (const auto* fault = std::get_if<OpAmpFault>(&fitted)) {
    Refuse(lineNumber, fault->reason, line);
    return;
  }
  if (const auto* fault = std::get_if<DesignFault>(&fitted)) {
    Refuse(lineNumber, FitFaultLine(*fault, request), line);
    return;
  }
  const DesignReport& report = std::get<DesignReport>(fitted);
  // A report without its analysis is still written as a design, but it counts against the exit
  // status. The &= keeps an earlier line's failure.
  line.state.allDesigned &=
      std::holds_alternative<DesignAnalysis>(report.analysis);
  line.writer.Design(lineNumber, report);
}

void DesignCascade(std::uint64_t lineNumber, const CascadeRequest& request,
                   const FitSettings& fit,
                   const std::optional<OpAmpRequest>& opAmp,
                   const LineContext& line) {
  const auto reported = CascadeReportOf(
      request, fit, line.files, line.batch.analysis,
      opAmp ? std::optional(OpAmpChoice{*opAmp, line.opAmps}) : std::nullopt);
  if (const auto* fault = std::get_if<OpAmpFault>(&reported)) {
    Refuse(lineNumber, fault->reason, line);
    return;
  }
  if (const auto* fault = std::get_if<DesignFault>(&reported)) {
    // An empty place means the fault is worded with the request and stays in the record; a fault
    // with a place is handled like a data file's, printed on `err` the first time.
    if (fault->place.empty()) {
      Refuse(lineNumber, CascadeFaultLine(*fault, request), line);
    } else {
      RefuseForFile(lineNumber, FatalReportLine(*fault), line);
    }
    return;
  }
  const CascadeReport& report = std::get<CascadeReport>(reported);
  line.state.allDesigned &=
      std::holds_alternative<CascadeAnalysis>(report.analysis);
  line.writer.Design(lineNumber, report);
}

// The command's --ripple serves the Chebyshev lines: without --family
// chebyshev it needs a family column to find one.
std::optional<std::string> UnservedRipple(const BatchArguments& batch,
                                          const BatchColumns& columns) {
  // For example, --ripple 0.5 with the default Butterworth family and no family column could not
  // affect a single line, so it is a fault of the whole batch. With a family column it passes,
  // whether or not a line then asks for chebyshev.
  if (!batch.rippleDb || batch.family == FilterFamily::kChebyshev ||
      std::find(columns.begin(), columns.end(), BatchColumn::kFamily) !=
          columns.end()) {
    return std::nullopt;
  }
  return "--ripple is the passband ripple of a Chebyshev filter; give "
         "--family chebyshev, or a family column, with it";
}

// The order of the steps matters: a header's columns are stored before the ripple check, which
// needs the final layout, and the check comes before the first data line is designed. A fault in
// state.inputFault ends the batch in RunLines; the other faults cost only this line.
void DesignLine(std::uint64_t lineNumber, const std::string& text,
                const LowestCutoffs& lowest, const LineContext& line) {
  BatchState& state = line.state;
  const SplitBatchLineResult split =
      SplitBatchLine(text, state.headerAllowed, state.columns);
  // Returns before headerAllowed is cleared, so a header may still follow skipped lines.
  if (std::holds_alternative<BatchLineSkipped>(split)) return;
  if (const auto* fault = std::get_if<BatchHeaderFault>(&split)) {
    state.inputFault =
        "line " + std::to_string(lineNumber) + ": " + fault->reason;
    return;
  }
  if (const auto* header = std::get_if<BatchHeader>(&split)) {
    state.columns = header->columns;
  }
  if (state.headerAllowed) {
    state.headerAllowed = false;
    // The assignment in the condition is intended: it stores the fault for RunLines, and the
    // optional tests true only when there is one.
    if ((state.inputFault = UnservedRipple(line.batch, state.columns))) return;
  }
  if (std::holds_alternative<BatchHeader>(split)) return;
  if (const auto* fault = std::get_if<BatchLineFault>(&split)) {
    Refuse(lineNumber, fault->reason, line);
    return;
  }
  const auto read =
      ReadBatchRequest(std::get<BatchFields>(split), line.batch, lowest);
  if (const auto* fault = std::get_if<BatchLineFault>(&read)) {
    Refuse(lineNumber, fault->reason, line);
    return;
  }
  const BatchRequest& request = std::get<BatchRequest>(read);
  // The fit mode is the line's own, with the option already filled in by ReadBatchRequest; the
  // windows can only come from the command.
  const FitSettings fit{request.fit, line.batch.fit.windows};
  const std::optional<OpAmpRequest> opAmp = OpAmpOf(request, line.batch);
  if (const auto* classic = std::get_if<DesignRequest>(&request.filter)) {
    DesignClassic(lineNumber, *classic, fit, opAmp, line);
  } else {
    DesignCascade(lineNumber, std::get<CascadeRequest>(request.filter), fit,
                  opAmp, line);
  }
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
  const LineContext context{batch, files, opAmps, writer, progress, err, state};
  std::uint64_t lineNumber = 0;
  std::uint64_t bytesRead = 0;
  std::string line;
  try {
    for (;;) {
      const LineRead read = ReadLine(input, kBatchLineCapBytes, line);
      // A line cut short by the signal is no record.
      if (PendingStopSignal() != 0 || read == LineRead::kEnd) break;
      ++lineNumber;
      // Counts the bytes as they stand in the input, so it runs before the byte-order mark is
      // erased. The 1 is the line's newline: "abc" and its newline add 4. The rest of a line that
      // is too long is added further down, from SkipRestOfLine.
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
        DesignLine(lineNumber, line, lowest, context);
      }
      // Tested after each line, so a failed output, a faulty header or a signal stops the batch
      // before another line is read.
      if (state.inputFault || writer.failure() != 0 ||
          PendingStopSignal() != 0) {
        break;
      }
      // Comes after the error record and the stop test, because the rest of the line may be long
      // or slow to arrive, and a reader waiting for its answer should not wait for that too.
      if (read == LineRead::kTooLong) bytesRead += SkipRestOfLine(input);
      progress.Update(lineNumber, bytesRead);
    }
  } catch (const std::system_error& error) {
    progress.Erase();
    err << kPrefix << "cannot read " << inputName << ": "
        << error.code().message() << '\n';
    return kExitUsage;
  }
  // Must come before the tests below: its flush can be the first write to fail, and after a signal
  // it hands on the records already finished.
  writer.Finish();
  if (state.inputFault) {
    progress.Erase();
    err << kPrefix << *state.inputFault << '\n';
    return kExitUsage;
  }
  // Takes precedence over a write failure. Signal 15, for example, gives 128 + 15 = 143.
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
  // A copy would close the same descriptor a second time.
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
  // `file` owns the descriptor and is declared before `input`, so it is closed only after the
  // input that reads from it is gone.
  DescriptorInput input(file.descriptor());
  return RunLines(input, batch.inputPath, batch, files, opAmps,
                  InputBytes(batch.inputPath), out, err, flush);
}

}  // namespace kelvanor
