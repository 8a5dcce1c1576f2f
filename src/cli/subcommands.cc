#include "cli/subcommands.h"

#include <iostream>

#include "cli/batch_command.h"
#include "cli/design_command.h"
#include "console/program_end.h"

namespace kelvanor {

bool IsSubcommand(std::string_view firstArgument) {
  return firstArgument == "design" || firstArgument == "batch";
}

int RunSubcommand(const std::vector<std::string>& arguments,
                  const std::filesystem::path& dataDirectory) {
  const std::string& name = arguments.front();
  const std::vector<std::string> options(arguments.begin() + 1,
                                         arguments.end());
  const ValueFiles files = ValueFiles::Load(dataDirectory);
  const int status =
      name == "design"
          ? RunDesignCommand(options, files, std::cout, std::cerr)
          : RunBatchCommand(options, files, std::cin, std::cout, std::cerr);
  // Output that did not all arrive (a full disk) is a failure, not a
  // result.
  if (!std::cout.flush()) {
    std::cerr << "kelvanor " << name << ": cannot write standard output\n";
    return kExitFatalError;
  }
  return status;
}

}  // namespace kelvanor
