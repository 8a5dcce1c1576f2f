#pragma once

#include <string>
#include <vector>

namespace kelvanor::bench {

// Runs `arguments` (the program, searched in PATH, then its arguments) with
// its standard output and error to /dev/null, and its standard input from
// `inputPath` when one is given, and waits for it: true when it ran and
// ended with status 0.
bool RunQuietly(const std::vector<std::string>& arguments,
                const char* inputPath = nullptr);

}  // namespace kelvanor::bench
