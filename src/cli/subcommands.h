#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor {

// Whether the first argument of the command line names a subcommand
// ("design" or "batch"); without one the program starts its screens.
bool IsSubcommand(std::string_view firstArgument);

// Runs the subcommand that `arguments` begin with, reading the value files
// and the op-amp table of `dataDirectory`, and returns the exit
// status: 0 done, 1 a data file, an output file or (batch) a line failed, 2 a
// bad command line.
int RunSubcommand(const std::vector<std::string>& arguments,
                  const std::filesystem::path& dataDirectory);

}  // namespace kelvanor
