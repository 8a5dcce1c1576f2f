#include "cli/subcommands.h"

#include <iostream>

#include "cli/batch_command.h"
#include "cli/design_command.h"

namespace kelvanor {

bool IsSubcommand(std::string_view firstArgument) {
  return firstArgument == "design" || firstArgument == "batch";
}

int RunSubcommand(const std::vector<std::string>& arguments,
                  const std::filesystem::path& dataDirectory) {
  const std::vector<std::string> options(arguments.begin() + 1,
                                         arguments.end());
  const ValueFiles files = ValueFiles::Load(dataDirectory);
  if (arguments.front() == "design") {
    return RunDesignCommand(options, files, std::cout, std::cerr);
  }
  return RunBatchCommand(options, files, std::cin, std::cout, std::cerr);
}

}  // namespace kelvanor
