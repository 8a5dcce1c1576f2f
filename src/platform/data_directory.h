#pragma once

#include <filesystem>

namespace kelvanor {

// The program's fixed data directory: share/kelvanor beside the bin
// directory that holds the running executable, in the build tree and in an
// installation alike.
std::filesystem::path ProgramDataDirectory();

// The directory of the program's front-end plugins, beside the same bin
// directory: lib/kelvanor/frontends, or lib/<architecture>/kelvanor/frontends
// as it is built.
std::filesystem::path ProgramPluginDirectory();

}  // namespace kelvanor
