#include "cli/subcommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
#include <system_error>

#include "cli/batch_command.h"
#include "cli/design_command.h"
#include "cli/input_lines.h"
#include "console/program_end.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

// A reader that may wait for each answer: anything but a file.
RecordFlush FlushForStandardOutput() {
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0) return RecordFlush::kEachRecord;
  const bool waitingReader = S_ISFIFO(status.st_mode) ||
                             S_ISSOCK(status.st_mode) ||
                             ::isatty(STDOUT_FILENO) == 1;
  return waitingReader ? RecordFlush::kEachRecord
                       : RecordFlush::kWhenBufferFull;
}

int RunNamed(const std::string& name, const std::vector<std::string>& options,
             const ValueFiles& files, const LoadedOpAmpTable& opAmps) {
  if (name == "design") {
    return RunDesignCommand(options, files, opAmps, std::cout, std::cerr);
  }
  DescriptorInput standardInput(STDIN_FILENO);
  std::istream in(&standardInput);
  return RunBatchCommand(options, files, opAmps, in, std::cout, std::cerr,
                         FlushForStandardOutput());
}

}  // namespace

bool IsSubcommand(std::string_view firstArgument) {
  return firstArgument == "design" || firstArgument == "batch";
}

int RunSubcommand(const std::vector<std::string>& arguments,
                  const std::filesystem::path& dataDirectory) {
  const std::string& name = arguments.front();
  // A design ends soon after a stop signal; a batch first finishes the
  // record in hand.
  InstallCommandStopSignalHandlers(name == "design"
                                       ? OrderlyEnd::kWithinHalfASecond
                                       : OrderlyEnd::kAfterTheWorkInHand);
  const std::vector<std::string> options(arguments.begin() + 1,
                                         arguments.end());
  int status = kExitSuccess;
  try {
    const ValueFiles files = ValueFiles::Load(dataDirectory);
    const LoadedOpAmpTable opAmps =
        LoadOpAmpTable(dataDirectory / std::string(kOpAmpTableFile));
    status = RunNamed(name, options, files, opAmps);
  } catch (const std::bad_alloc&) {
    std::cerr << "kelvanor " << name << ": out of memory\n";
    return kExitFatalError;
  }
  if (const int signal = PendingStopSignal()) return kExitSignalBase + signal;
  // Output that did not all arrive (a full disk) is a failure, not a
  // result. A command that saw its output fail has said so already and
  // ended with kExitFatalError; a help text longer than the stream's buffer
  // fails while it is written, before the flush below, and has not.
  const int earlierError = errno;
  const bool failedBefore = std::cout.bad();
  errno = 0;
  if (failedBefore || !std::cout.flush()) {
    if (failedBefore && status == kExitFatalError) return kExitFatalError;
    const int error = errno != 0 ? errno : earlierError;
    std::cerr << "kelvanor " << name << ": cannot write standard output: "
              << std::generic_category().message(error != 0 ? error : EIO)
              << '\n';
    return kExitFatalError;
  }
  return status;
}

}  // namespace kelvanor
