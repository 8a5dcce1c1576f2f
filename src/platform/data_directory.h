#pragma once

#include <filesystem>

namespace kelvanor {

// The program's fixed data directory: share/kelvanor beside the bin
// directory that holds the running executable, in the build tree and in an
// installation alike.
std::filesystem::path ProgramDataDirectory();

}  // namespace kelvanor
